// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pictureexporter.h"

#include "centredmessagebox.h"
#include "dialogformats.h"
#include "savedialog.h"
#include "windowtexts.h"

#include "drawingrecord.h"
#include "formats.h"
#include "imagefile.h"
#include "writertexts.h"

#include <QFile>
#include <QProgressDialog>

// Replays the recorded session without a window and encodes it in memory, as an animation or as
// vectors. Only a finished encoding is handed to writeFileBytes, so one that fails or is cancelled
// writes nothing. Errors come back as a WriteResult, and the path is attached here when the format
// or the encoding is at fault. The menu's way in runs SaveDialog, whose callback calls
// saveAnimation and shows the box for a failure.
konchoida::WriteResult PictureExporter::saveAnimation(const QString &path,
                                                      const konchoida::FileFormat &format,
                                                      QWidget *parent,
                                                      const konchoida::AnimationTiming &timing,
                                                      bool construction)
{
    const std::string name = QFile::encodeName(path).toStdString();
    if (format.kind != konchoida::FormatKind::Animation)
        return konchoida::WriteResult::unknownFormat(konchoida::FormatKind::Animation, format.name)
            .atPath(name);
    // The ticks go on while the dialog runs the event loop: replay the session as it is now.
    const konchoida::CommandScript scriptNow = script();
    // A session too long for the frame limit grows faster instead of being refused.
    const konchoida::AnimationTiming chosen =
        konchoida::fitAnimationTiming(timing, scriptNow.totalTicks());
    QString label = WindowTexts::savingAnimation();
    // The texts below dereference chosen.duration, so a duration changed by the fitting must hold
    // a value.
    if (chosen.duration != timing.duration) {
        const double asked = konchoida::growthSeconds(timing, scriptNow.totalTicks());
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
    // Starts the clock that the minimum duration is measured against.
    progress.setValue(0);
    konchoida::Bytes bytes;
    konchoida::WriteResult encoded = konchoida::encodeAnimation(
        scriptNow, chosen, format.writer.animation, bytes,
        [&](std::int64_t done, std::int64_t total) {
            // Multiplied before dividing, in 64 bits: 37 of 250 gives 3700 / 250 = 14. The total
            // must not be zero. As the dialog is modal, setValue also processes events, which lets
            // a click on Cancel arrive before the check below.
            progress.setValue(static_cast<int>(done * 100 / total));
            return !progress.wasCanceled();
        },
        construction, m_size);
    // The dialog closes by itself only at 100, so an encoding that stops earlier has to close it
    // here, before the result is reported.
    progress.reset();
    if (!encoded.ok())
        return encoded.atPath(name);
    return konchoida::writeFileBytes(bytes, name);
}

konchoida::WriteResult PictureExporter::saveVectors(const QString &path,
                                                    const konchoida::FileFormat &format) const
{
    const std::string name = QFile::encodeName(path).toStdString();
    // The replay draws the same picture and records it as vectors on the way.
    konchoida::Bytes bytes;
    // Recorded at m_size, as the animation is, while m_density goes to the encoder alone. No event
    // loop runs in this function, so it needs no progress dialog.
    konchoida::WriteResult encoded = konchoida::encodeVectorPicture(
        konchoida::recordScript(script(), m_size), format, m_density, bytes);
    if (!encoded.ok())
        return encoded.atPath(name);
    return konchoida::writeFileBytes(bytes, name);
}

void PictureExporter::askAndSaveAnimation(QWidget *parent, bool construction)
{
    // A named object, because SaveDialog keeps a reference to it for as long as it runs.
    const DialogFormats formats{konchoida::FormatKind::Animation};
    const SaveFileName::FormatOf formatOf = [](const QString &path) {
        // Looks among the animation formats only: a suffix of another kind gives nullptr, and the
        // dialog refuses the name.
        return konchoida::formatForPath(QFile::encodeName(path).toStdString(),
                                        konchoida::FormatKind::Animation);
    };
    SaveDialog(parent, WindowTexts::saveAnimationTitle(), QStringLiteral("SaveAnimationDialog"),
               formats)
        .run(
            formatOf, WindowTexts::animationWhat(), {},
            [this, parent, construction](const QString &path, const konchoida::FileFormat &format) {
                const konchoida::WriteResult saved =
                    saveAnimation(path, format, parent, {}, construction);
                if (!saved.ok())
                    CentredMessageBox::saveFailed(parent, WindowTexts::animationWhat(), saved);
                // False keeps the folder from being remembered; the dialog does not come back
                // either way.
                return saved.ok();
            });
}
