// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The savers' module's one entry: the table of its encoders, which the programs' stand-ins call.

#include "gifencoder.h"
#include "qtimageencoder.h"
#include "savermodule.h"
#include "stillencoders.h"
#include "vectorfile.h"
#include "webpanimationencoder.h"

extern "C" __attribute__((visibility("default"))) const konchoida::SaverFunctions *
konchoida_saver_functions()
{
    using namespace konchoida;
    static const SaverFunctions functions = {
        sizeof(SaverFunctions), KONCHOIDA_SAVERS_VERSION, encodeJpeg, encodeWebp, encodeQtImage,
        encodePdf, newGifEncoder, newWebpAnimationEncoder,
    };
    return &functions;
}
