// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windowtexts.h"

#include "messages.h"
#include "version.h"
#include "windowtextstable.h"
#include "writertexts.h"

namespace {

// The shared texts as UTF-8, each under its name.
namespace table {
// Supplies the window's wording as QString and the help text as plain UTF-8. Entries of the shared
// list become constants in a private namespace, and the functions below decode them at each call.
// The other texts are literals kept here, some with numbered places that are filled from the
// arguments. No function keeps state, so they can be called in any order.
#define KONCHOIDA_DEFINE_TEXT(name, text) constexpr const char *name = text;
// The list applies the macro it is given to its entries, so a text added there gets its constant
// here without another edit; a function that returns it must still be written.
KONCHOIDA_WINDOW_TEXTS(KONCHOIDA_DEFINE_TEXT)
#undef KONCHOIDA_DEFINE_TEXT
} // namespace table

} // namespace

namespace WindowTexts {

// A const pointer at namespace scope would be private to its source file; the extern declaration
// in the header is what lets other files link to it. The lines are broken by hand and the last one
// ends with a line break, so it can be printed as it stands.
const char *const kHelp =
    "Použití: konchoida [--help | --version]\n"
    "\n"
    "Otevře okno, ve kterém se kreslí Nicomédova konchoida: zadejte horní hodnotu\n"
    "parametru t, celé číslo a a nenulové číslo b a stiskněte OK. Obrázek lze uložit\n"
    "nebo zkopírovat z jeho místní nabídky: pravé tlačítko myši na obrázku, klávesa\n"
    "F10 kdekoli v okně a na tlačítku také klávesa Menu nebo Shift+F10 (ve vstupním\n"
    "poli otevřou tyto dvě jeho vlastní nabídku úprav). Když se okno nevejde na\n"
    "obrazovku, posouvají jeho obsah klávesy Alt+šipky, Alt+Home (levý horní roh)\n"
    "a Alt+End (obrázek: celý, nebo kolik se vejde od jeho levého horního rohu).\n"
    "\n"
    "  --help     vypsat tuto nápovědu\n"
    "  --version  vypsat verzi\n"
    "  --sm-client-id ID\n"
    "             identifikátor, se kterým program znovu spouští správce sezení\n"
    "\n"
    "Jiné argumenty program nepoužívá.\n";

QString applicationName() { return QString::fromUtf8(table::applicationName); }
// QStringLiteral needs the macro to expand to a string literal, not to a variable.
QString desktopFileName() { return QStringLiteral(KONCHOIDA_APP_ID); }

QString confirmTitle() { return QString::fromUtf8(table::confirmTitle); }
QString mathError(konchoida::MathError error)
{
    return QString::fromUtf8(konchoida::mathErrorText(error));
}
QString unknownException() { return QString::fromStdString(konchoida::kUnknownExceptionText); }
QString applicationError() { return QStringLiteral("Application Error"); }
QString sessionManagerSilent(int milliseconds)
{
    // The number is put in as plain digits: 5000 reads "do 5000 ms".
    return QStringLiteral("konchoida: správce sezení neodpověděl do %1 ms; program pokračuje bez "
                          "něj")
        .arg(milliseconds);
}

QString settingsFileLeftAlone(const QString &path)
{
    // The path is quoted before it is put in, and nothing is filled in after it, so a "%1" in a
    // file name stays as it is.
    return QStringLiteral("konchoida: soubor nastavení %1 není obyčejný soubor do 4 KiB; program "
                          "ho nečte ani nepřepisuje a složku posledního uložení si pamatuje jen "
                          "do konce běhu")
        .arg(QString::fromStdString(konchoida::texts::quotedPath(path.toStdString())));
}

QString sessionManagerBroke()
{
    return QStringLiteral("konchoida: spojení se správcem sezení skončilo chybou; program "
                          "pokračuje bez něj");
}

QString noSessionManager(const QString &reason)
{
    // The reason is libSM's, and may carry what the manager sent: shown as any outside text.
    return QStringLiteral("konchoida: bez správce sezení: %1")
        .arg(QString::fromStdString(konchoida::texts::shown(reason.toStdString())));
}

QString windowTitle() { return QString::fromUtf8(table::windowTitle); }
QString equationsHeading() { return QString::fromUtf8(table::equationsHeading); }
QString equationX() { return QString::fromUtf8(table::equationX); }
QString equationY() { return QString::fromUtf8(table::equationY); }
QString copyright() { return QString::fromUtf8(table::copyright); }
QString recommendedValues() { return QString::fromUtf8(table::recommendedValues); }
// The group box is captioned with the window's title.
QString groupTitle() { return windowTitle(); }
QString upperBoundLabel() { return QString::fromUtf8(table::upperBoundLabel); }
QString aLabel() { return QString::fromUtf8(table::aLabel); }
QString bLabel() { return QString::fromUtf8(table::bLabel); }
QString bNonZero() { return QString::fromUtf8(table::bNonZero); }
QString okButton() { return QString::fromUtf8(table::okButton); }
QString startOverButton() { return QString::fromUtf8(table::startOverButton); }
QString addGraphButton() { return QString::fromUtf8(table::addGraphButton); }
QString quitButton() { return QString::fromUtf8(table::quitButton); }
QString quitQuestion() { return QString::fromUtf8(table::quitQuestion); }
QString yesButton() { return QString::fromUtf8(table::yesButton); }
QString noButton() { return QString::fromUtf8(table::noButton); }

QString pictureMenuName() { return QString::fromUtf8(table::pictureMenuName); }
QString pictureMenuKeys()
{
    return QStringLiteral("Nabídka obrázku: klávesa F10 kdekoli v okně, na tlačítku také "
                          "klávesa Menu nebo Shift+F10, na obrázku pravé tlačítko myši.");
}
QString savePictureAction() { return QStringLiteral("Uložit obrázek jako…"); }
QString copyPictureAction() { return QString::fromUtf8(table::copyPictureAction); }
QString saveAnimationAction() { return QStringLiteral("Uložit animaci…"); }
QString showConstructionAction() { return QString::fromUtf8(table::showConstructionAction); }
QString saveAnimationWithConstructionAction()
{
    return QStringLiteral("Uložit animaci s konstrukcí…");
}
QString describeCurvesAction() { return QString::fromUtf8(table::describeCurvesAction); }
// The menu entry's wording without its ellipsis. The two are separate literals, so a rewording has
// to be made in both.
QString savePictureTitle() { return QStringLiteral("Uložit obrázek jako"); }
QString saveAnimationTitle() { return QStringLiteral("Uložit animaci"); }
QString pictureWhat() { return QString::fromUtf8(table::pictureWhat); }
QString animationWhat() { return QString::fromUtf8(table::animationWhat); }
QString cannotSave(const QString &what, const QString &reason)
{
    // One call with both texts fills the places in a single pass: a "%2" inside the first text is
    // not replaced by the reason.
    return QString::fromUtf8(table::cannotSave).arg(what, reason);
}
QString cannotSaveTo(const QString &what, const QString &quotedPath, const QString &reason)
{
    // Joined piece by piece, so percent signs in the path or the reason mean nothing here. The
    // path gets no quotation marks from this function; the caller passes it already quoted.
    return what + QStringLiteral(" nelze uložit do souboru ") + quotedPath +
           QStringLiteral(": ") + reason;
}
QString extraDotRefusal(const QString &name)
{
    return QStringLiteral("jméno „%1“ má před příponou tečku navíc; zadejte je bez ní").arg(name);
}
QString unknownSuffixRefusal(const QString &suffix, const QString &offered)
{
    // The text supplies the dot, so the suffix comes without one: "bmp" is shown as „.bmp“.
    return QStringLiteral("přípona „.%1“ neodpovídá žádnému z nabízených typů; "
                          "zvolte %2")
        .arg(suffix, offered);
}
QString savingAnimation() { return QString::fromUtf8(table::savingAnimation); }
QString animationFaster(const QString &chosen, const QString &asked, int maxFrames)
{
    // The first call fills %1 and %2, and the second fills the lowest place left, %3, with the
    // number. The order of the calls therefore matters, and neither speed text may carry a
    // numbered place of its own. The two leading line breaks set the note off as a paragraph after
    // other text.
    return QStringLiteral("\n\nKreslení bylo na animaci příliš dlouhé, proto v ní křivka "
                          "roste rychleji:\n%1 místo %2 (nejvýš %3 snímků).")
        .arg(chosen, asked)
        .arg(maxFrames);
}
QString cancelButton() { return QString::fromUtf8(table::cancelButton); }
QString saveDialogFilter(const QString &title, const QString &patterns, bool animation)
{
    // Qt's file dialogs take the patterns from the parentheses, separated by spaces, so that form
    // must survive a translation. With the title "GIF", the patterns "*.gif" and animation true,
    // the result is "Animace GIF (*.gif)"; with false it is "GIF (*.gif)".
    return (animation ? QStringLiteral("Animace %1 (%2)") : QStringLiteral("%1 (%2)"))
        .arg(title, patterns);
}

} // namespace WindowTexts
