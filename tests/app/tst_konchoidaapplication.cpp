// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "privatehome.h"
#include "centredmessagebox.h"
#include "konchoidaapplication.h"
#include "modaldialog.h"
#include "privatehome.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <algorithm>

// The application object makes Qt's own dialogs Czech, while the closing question keeps its
// fixed English title and buttons.
class TestKonchoidaApplication : public QObject
{
    Q_OBJECT

private slots:
    void qtDialogsSpeakCzech();
    void questionKeepsItsTexts();
};

void TestKonchoidaApplication::qtDialogsSpeakCzech()
{
    QFileDialog dialog(nullptr, QStringLiteral("Uložit obrázek jako"));
    // A native dialog would draw its own controls; only Qt's own version has the child widgets
    // that are searched for below.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    auto *buttons = dialog.findChild<QDialogButtonBox *>();
    QVERIFY(buttons);
    QCOMPARE(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Zrušit"));
    const QList<QLabel *> labels = dialog.findChildren<QLabel *>();
    QVERIFY(std::any_of(labels.begin(), labels.end(), [](const QLabel *label) {
        return label->text() == QStringLiteral("Hledat v:");
    }));
}

void TestKonchoidaApplication::questionKeepsItsTexts()
{
    QStringList seen;
    // Registered before the question is asked, because confirm() returns only once the box has
    // been dealt with.
    const auto answer = ModalDialog::next<QMessageBox>([&seen](QMessageBox *box) {
        seen << box->windowTitle();
        for (QAbstractButton *button : box->buttons())
            seen << button->text();
        box->reject();
    });
    QVERIFY(!CentredMessageBox::confirm(nullptr, QStringLiteral("Opravdu chcete skončit?")));
    // Shows that the handler met exactly one box, so the refusal above came from its reject().
    QCOMPARE(answer->acted(), 1);
    // Button order varies with the platform's style, so the texts are compared sorted. The
    // ampersand sorts before letters, which puts "Confirm" last.
    seen.sort();
    QCOMPARE(seen, (QStringList{QStringLiteral("&No"), QStringLiteral("&Yes"),
                                QStringLiteral("Confirm")}));
}

// Written out because the application must be a KonchoidaApplication, which QTEST_MAIN would not
// create. The private home is set up before that object exists.
int main(int argc, char *argv[])
{
    konchoida::test::usePrivateHome();
    KonchoidaApplication application(argc, argv);
    TestKonchoidaApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_konchoidaapplication.moc"
