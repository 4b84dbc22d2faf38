// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pictureexporter.h"

#include "centredmessagebox.h"
#include "dialogformats.h"
#include "savefilename.h"
#include "savefolder.h"
#include "windowtexts.h"

#include "drawingrecord.h"
#include "formats.h"
#include "imagefile.h"
#include "vectorfile.h"
#include "writertexts.h"

#include <QFile>
#include <QFileDialog>
#include <QProgressDialog>

bool PictureExporter::saveAnimation(const QString &path, QWidget *parent, std::string *error,
                                    const konchoida::AnimationTiming &timing)
{
    const std::string name = QFile::encodeName(path).toStdString();
    const std::optional<std::string> format =
        konchoida::formatSuffixForPath(konchoida::FormatKind::Animation, name);
    if (!format) {
        if (error)
            *error = konchoida::texts::cannotWrite(name, konchoida::texts::animationSuffixNeeded());
        return false;
    }
    // The ticks go on while the dialog runs the event loop: replay the session as it is now.
    const konchoida::SessionScript snapshot = script();
    // A session too long for the frame limit grows faster instead of being refused.
    const konchoida::AnimationTiming chosen =
        konchoida::fitAnimationTiming(timing, snapshot.totalTicks());
    QString label = WindowTexts::savingAnimation();
    if (chosen.duration != timing.duration) {
        const double asked =
            timing.duration.value_or(static_cast<double>(snapshot.totalTicks()) * 0.010);
        label += WindowTexts::animationFaster(
            QString::fromStdString(konchoida::texts::duration(*chosen.duration)),
            QString::fromStdString(konchoida::texts::duration(asked)),
            static_cast<int>(konchoida::kMaxAnimationFrames));
    }
    QProgressDialog progress(label, WindowTexts::cancelButton(), 0, 100, parent);
    progress.setObjectName(QStringLiteral("AnimationProgress"));
    progress.setWindowModality(Qt::WindowModal);
    // What was chosen is said at once, however soon the job ends.
    progress.setMinimumDuration(chosen.duration != timing.duration ? 0 : 500);
    progress.setValue(0);
    bool cancelled = false;
    QByteArray bytes;
    std::string why;
    const bool encoded = konchoida::encodeAnimation(
        snapshot, chosen, *format, bytes, &why, [&](std::int64_t done, std::int64_t total) {
            progress.setValue(static_cast<int>(done * 100 / total));
            cancelled = progress.wasCanceled();
            return !cancelled;
        });
    progress.reset();
    if (!encoded) {
        if (error)
            *error = cancelled ? std::string() : konchoida::texts::cannotWrite(name, why);
        return false;
    }
    return konchoida::writeFileBytes(bytes, name, error);
}

bool PictureExporter::saveVectors(const QString &path, std::string *error,
                                  const QString &chosen) const
{
    const std::string name = QFile::encodeName(path).toStdString();
    const std::optional<std::string> format =
        chosen.isEmpty() ? konchoida::formatSuffixForPath(konchoida::FormatKind::Vector, name)
                         : std::optional<std::string>(chosen.toStdString());
    if (!format || !konchoida::isFormat(konchoida::FormatKind::Vector, *format)) {
        if (error)
            *error = konchoida::texts::cannotWrite(name, konchoida::texts::vectorSuffixNeeded());
        return false;
    }
    // The replay draws the same picture and records it as vectors on the way.
    konchoida::DrawingRecord record(konchoida::kPictureWidth, konchoida::kPictureHeight);
    konchoida::replaySession(
        script(), 1,
        [&](const konchoida::RasterCanvas &, const konchoida::Rect &, std::int64_t) {
            return true;
        },
        &record);
    QByteArray bytes;
    std::string why;
    if (!konchoida::encodeVectorPicture(record, *format, bytes, &why)) {
        if (error)
            *error = konchoida::texts::cannotWrite(name, why);
        return false;
    }
    return konchoida::writeFileBytes(bytes, name, error);
}

void PictureExporter::askAndSaveAnimation(QWidget *parent)
{
    QFileDialog dialog(parent, WindowTexts::saveAnimationTitle());
    dialog.setObjectName(QStringLiteral("SaveAnimationDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    const DialogFormats formats{konchoida::FormatKind::Animation};
    dialog.setNameFilters(formats.filters());
    dialog.setDefaultSuffix(formats.defaultFormat());
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog, &formats](const QString &filter) {
                         dialog.setDefaultSuffix(formats.formatOfFilter(filter));
                     });
    dialog.setDirectory(SaveFolder::start());
    dialog.selectFile(QStringLiteral("konchoida.") + formats.defaultFormat());
    const SaveFileName::Writable writable = [](const QString &path) {
        return konchoida::formatSuffixForPath(konchoida::FormatKind::Animation,
                                              QFile::encodeName(path).toStdString())
            .has_value();
    };
    // A refused name brings the dialog back, as the user left it.
    while (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        QString refusal;
        const QString path =
            SaveFileName::checked(dialog.selectedFiles().constFirst(),
                                  formats.formatOfFilter(dialog.selectedNameFilter()), writable,
                                  formats.types(), &refusal);
        if (path.isEmpty()) {
            CentredMessageBox::saveFailed(parent, QStringLiteral("Animaci"), refusal);
            continue;
        }
        std::string error;
        if (saveAnimation(path, parent, &error))
            SaveFolder::remember(path);
        else if (!error.empty())
            CentredMessageBox::saveFailed(parent, QStringLiteral("Animaci"),
                                          QString::fromStdString(error));
        return;
    }
}
