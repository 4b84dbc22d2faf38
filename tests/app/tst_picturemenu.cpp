// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "formfixture.h"
#include "applicationtitle.h"
#include "filedialoganswer.h"
#include "picturemenu.h"
#include "rendertool.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QMenu>
#include <QTemporaryDir>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using konchoida::TracePhase;

namespace {

// While it lives, the calling thread may not override file permissions, as root otherwise
// may: a closed folder or file is closed to it too. Only this thread: glibc's seteuid() would
// signal every thread of the process, the raster engine's idle pool threads among them, and
// under qemu-user for i386 those threads then crash when they expire.
class WithoutPermissionOverride
{
public:
    // Reads the thread's capabilities into m_saved, then applies a copy without the two that
    // override file permissions. m_active ends up true only if both calls succeed, so a caller
    // must check isActive() before relying on the effect.
    WithoutPermissionOverride()
    {
        m_active = ::syscall(SYS_capget, &m_header, m_saved) == 0;
        if (!m_active)
            return;
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        // Only the effective set is reduced. The permitted set keeps both capabilities, and that
        // is what lets the destructor raise them again. Both numbers are below 32, so their bits
        // lie in the first element.
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        m_active = ::syscall(SYS_capset, &m_header, reduced) == 0;
    }
    // Restores the saved sets only if they were changed. It has to run on the thread that
    // constructed the object, since capabilities belong to a thread.
    ~WithoutPermissionOverride()
    {
        if (m_active)
            ::syscall(SYS_capset, &m_header, m_saved);
    }
    // A copy would restore the capabilities a second time, possibly while the other object still
    // relies on their absence.
    WithoutPermissionOverride(const WithoutPermissionOverride &) = delete;
    WithoutPermissionOverride &operator=(const WithoutPermissionOverride &) = delete;

    bool isActive() const { return m_active; }

private:
    // Version 3 of the interface passes 64 capability bits as two 32-bit structures, hence the
    // arrays of two. The pid 0 means the calling thread.
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2]{};
    bool m_active = false;
};

} // namespace

// Each test gets a newly opened form and drives its picture menu through mouse, keys and actions.
// Saved and copied pictures are compared with what konchoida-render draws from the same three
// inputs. QObject has to stay the first base class, as moc requires.
class TestPictureMenu : public QObject, public FormFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { dropOffscreenNoise(); }
    // If opening the form fails here, QtTest skips the test function instead of running it without
    // a window.
    void init() { QVERIFY(openForm()); }
    void cleanup() { closeForm(); }

    void pictureMenu_data();
    void pictureMenu();
    void savePicture_data();
    void savePicture();
    void failedSaveKeepsTheFile();
    void copyPicture();
};

namespace {

// Draws a short curve that is finished at once, as konchoida-render draws "30 1000 50".
const QStringList kShortCurve{"30", "1000", "50"};

// Runs the tool as "-o path 30 1000 50" and loads the file it wrote. A failed run or an unreadable
// file gives a null image, which callers must check before comparing.
QImage rendered(const QString &path)
{
    std::vector<std::string> args{"-o", path.toStdString()};
    for (const QString &word : kShortCurve)
        args.push_back(word.toStdString());
    if (konchoida::test::runRenderTool(std::filesystem::current_path(), args).exitCode != 0)
        return {};
    return QImage(path);
}

} // namespace

// Each row presses some buttons, focuses a control and opens a menu in one of four ways. Plain F10
// reaches the picture's menu even from a field, whereas Menu and Shift+F10 in a field open the
// field's own.
void TestPictureMenu::pictureMenu_data()
{
    QTest::addColumn<QString>("before"); // buttons pressed first
    QTest::addColumn<QString>("focus");  // the control with the focus
    QTest::addColumn<QString>("how");
    // "picture" with its items enabled or not, or "field": the focused field's own edit menu
    QTest::addColumn<QString>("opens");

    QTest::newRow("no picture yet, right click") << "" << "Edit1" << "right click" << "greyed";
    QTest::newRow("no picture yet, F10 in a field") << "" << "Edit1" << "F10" << "greyed";
    QTest::newRow("a picture, right click") << "Button1" << "Edit2" << "right click" << "picture";
    QTest::newRow("a picture, Shift+F10 on a button")
        << "Button1" << "Button1" << "Shift+F10" << "picture";
    QTest::newRow("a picture, Menu key on a button")
        << "Button1" << "Button2" << "Menu" << "picture";
    QTest::newRow("a picture, F10 in a field") << "Button1" << "Edit3" << "F10" << "picture";
    QTest::newRow("further graph, Menu key on a button")
        << "Button1 Button4" << "Button4" << "Menu" << "picture";
    // Button3 takes the picture away again, so the items are greyed as they were before the first
    // curve.
    QTest::newRow("started over, Menu key on a button")
        << "Button1 Button3" << "Button3" << "Menu" << "greyed";
    // A field keeps its own menu for both keys, picture or not.
    QTest::newRow("Menu key in a field") << "Button1" << "Edit1" << "Menu" << "field";
    QTest::newRow("Shift+F10 in a field") << "Button1" << "Edit2" << "Shift+F10" << "field";
    QTest::newRow("no picture yet, Shift+F10 in a field")
        << "" << "Edit3" << "Shift+F10" << "field";
}

void TestPictureMenu::pictureMenu()
{
    QFETCH(QString, before);
    QFETCH(QString, focus);
    QFETCH(QString, how);
    QFETCH(QString, opens);

    enter(kShortCurve[0], kShortCurve[1], kShortCurve[2]);
    for (const QString &button : before.split(u' ', Qt::SkipEmptyParts))
        click(qPrintable(button));
    QWidget *focused = control(qPrintable(focus));
    focused->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), focused);
    auto *menu = m_form->findChild<QMenu *>(QStringLiteral("PictureMenu"));
    QVERIFY(menu);
    QVERIFY(!menu->isVisible());
    if (how == "right click") {
        const QPoint at(100, 100);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, image()->mapToGlobal(at));
        QCoreApplication::sendEvent(image(), &event);
    } else {
        QTest::keyClick(focused, how == "Menu" ? Qt::Key_Menu : Qt::Key_F10,
                        how == "Shift+F10" ? Qt::ShiftModifier : Qt::NoModifier);
    }
    if (opens == "field") {
        QTRY_VERIFY(QApplication::activePopupWidget());
        auto *fieldMenu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(fieldMenu);
        QCOMPARE(fieldMenu->parentWidget(), focused);
        QVERIFY(!menu->isVisible());
        fieldMenu->close();
        QCOMPARE(QApplication::focusWidget(), focused);
        return;
    }
    QTRY_VERIFY(menu->isVisible());
    QStringList texts;
    for (QAction *action : menu->actions()) {
        if (!action->isVisible())
            continue; // a hidden action is never enabled
        texts.append(action->text());
        QCOMPARE(action->isEnabled(), opens == "picture");
    }
    // The animation with the construction is offered only while the construction is shown.
    QCOMPARE(texts, (QStringList{"Uložit obrázek jako…", "Kopírovat obrázek", "Uložit animaci…",
                                 "Ukázat konstrukci", "Popis křivek"}));
    // From the keyboard, the first item that can be chosen is selected.
    if (how != "right click")
        QTRY_COMPARE(menu->activeAction(), opens == "picture" ? menu->actions().constFirst()
                                                             : nullptr);
    menu->hide();
    // No menu bar and no new control: the window's own layout is untouched.
    QCOMPARE(m_form->size(), QSize(987, 643));
}

// The typed suffix decides the format, and the chosen filter counts only when there is none:
// "plain" with BMP becomes plain.bmp, but "b.ppm" with JPEG stays b.ppm.
void TestPictureMenu::savePicture_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("filter"); // empty: as the dialog offers it
    QTest::addColumn<QString>("written");

    QTest::newRow("PNG") << "a.png"
                         << ""
                         << "a.png";
    QTest::newRow("BMP") << "a.bmp"
                         << ""
                         << "a.bmp";
    QTest::newRow("PPM") << "a.ppm"
                         << ""
                         << "a.ppm";
    QTest::newRow("JPEG") << "a.jpg"
                          << ""
                          << "a.jpg";
    QTest::newRow("suffix in capitals") << "A.PNG"
                                        << ""
                                        << "A.PNG";
    QTest::newRow("no suffix, PNG by default") << "plain"
                                               << ""
                                               << "plain.png";
    QTest::newRow("no suffix, BMP chosen") << "plain"
                                           << "BMP (*.bmp)"
                                           << "plain.bmp";
    QTest::newRow("suffix over the chosen type") << "b.ppm"
                                                 << "JPEG (*.jpg *.jpeg)"
                                                 << "b.ppm";
}

void TestPictureMenu::savePicture()
{
    QFETCH(QString, typed);
    QFETCH(QString, filter);
    QFETCH(QString, written);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString suffix = QFileInfo(written).suffix().toLower();
    // The reference is written in the format under test, because JPEG loses detail and would not
    // match a PNG pixel for pixel. It lies in the same folder and is one of the two files counted
    // at the end.
    const QImage expected = rendered(dir.filePath("expected." + suffix));
    QVERIFY2(!expected.isNull(), "konchoida-render wrote no picture");

    enter(kShortCurve[0], kShortCurve[1], kShortCurve[2]);
    click("Button1");
    QTRY_COMPARE(phase(), TracePhase::Finished);

    // Has to exist before the action is triggered: the dialog is answered while trigger() is still
    // running, as the check right after it shows.
    FileDialogAnswer answer(dir.path(), typed, filter);
    m_form->findChild<PictureMenu *>()->saveAction()->trigger();
    QVERIFY(answer.answered);
    QVERIFY2(answer.failure.isEmpty(), qPrintable(answer.failure));
    QCOMPARE(answer.title, QStringLiteral("Uložit obrázek jako"));
    QCOMPARE(answer.initialFilter, QStringLiteral("PNG (*.png)"));
    QCOMPARE(answer.initialName, QStringLiteral("konchoida.png"));

    QVERIFY2(QFileInfo::exists(dir.filePath(written)), qPrintable(written));
    const QImage saved(dir.filePath(written), suffix == "jpg" ? "jpg" : nullptr);
    // QImage's comparison also takes the pixel format into account, and loaders may choose
    // different ones, so both sides are converted first.
    QCOMPARE(saved.convertToFormat(QImage::Format_RGB32),
             expected.convertToFormat(QImage::Format_RGB32));
    // Nothing else was left in the folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

void TestPictureMenu::failedSaveKeepsTheFile()
{
    enter(kShortCurve[0], kShortCurve[1], kShortCurve[2]);
    click("Button1");
    QTRY_COMPARE(phase(), TracePhase::Finished);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("kept.png");
    QFile earlier(path);
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write("an earlier picture");
    earlier.close();

    // Neither the folder nor the file can be written (a writable file in a closed folder is
    // written in place): closed to everyone, root included.
    QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0555) == 0);
    QVERIFY(earlier.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup |
                                   QFileDevice::ReadOther));
    const auto watcher = watch(pressKey(Qt::Key_Return));
    bool saved = true;
    {
        const WithoutPermissionOverride closedToUs;
        QVERIFY(closedToUs.isActive());
        saved = m_form->findChild<PictureMenu *>()->savePicture(
            path, konchoida::defaultFormat(konchoida::FormatKind::Raster));
    }
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);

    QVERIFY(!saved);
    QCOMPARE(watcher->seen.size(), 1);
    const SeenBox &box = watcher->seen.first();
    QCOMPARE(box.title, applicationTitle());
    QCOMPARE(box.icon, QMessageBox::Critical);
    // The file named once, and the cause in the program's own words, not the system's English.
    QVERIFY2(box.text.startsWith(QStringLiteral("Obrázek nelze uložit do souboru „") + path +
                                 QStringLiteral("“: chybí oprávnění k zápisu")),
             qPrintable(box.text));
    QCOMPARE(box.text.count(path), 1);
    QVERIFY(earlier.open(QIODevice::ReadOnly));
    QCOMPARE(earlier.readAll(), QByteArray("an earlier picture"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"kept.png"});
}

void TestPictureMenu::copyPicture()
{
    // Emptied first, so that the null image checked below cannot be confused with something copied
    // earlier.
    QGuiApplication::clipboard()->clear();
    auto *menu = m_form->findChild<PictureMenu *>();
    // Without a picture there is nothing to copy.
    menu->copyAction()->trigger();
    QVERIFY(QGuiApplication::clipboard()->image().isNull());

    enter(kShortCurve[0], kShortCurve[1], kShortCurve[2]);
    click("Button1");
    QTRY_COMPARE(phase(), TracePhase::Finished);
    menu->copyAction()->trigger();
    const QImage copied = QGuiApplication::clipboard()->image();
    QCOMPARE(copied.size(), QSize(545, 593));
    // The right-hand side is not converted, so the widget's picture must itself be in RGB32 for
    // the two to be equal.
    QCOMPARE(copied.convertToFormat(QImage::Format_RGB32), image()->picture());

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // PNG is lossless, so the clipboard must match the tool's picture of "30 1000 50" in each
    // pixel.
    const QImage expected = rendered(dir.filePath("expected.png"));
    QVERIFY(!expected.isNull());
    QCOMPARE(copied.convertToFormat(QImage::Format_RGB32),
             expected.convertToFormat(QImage::Format_RGB32));
}

KONCHOIDA_FORM_TEST_MAIN(TestPictureMenu)

#include "tst_picturemenu.moc"
