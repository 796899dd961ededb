#pragma once

#include "service/DocketLayout.h"

#include <QByteArray>
#include <QStringView>

// Turns a laid-out docket into the bytes of one print job for an ESC/POS receipt printer
// (the command set of Epson's TM series, which most café printers follow). Only the few
// commands every such printer knows are sent: initialise, code page, print mode, alignment,
// feed, and the partial cut. The order number prints large and centred, an allergy note
// bold and in double height, so both are seen across a kitchen.
class EscPosEncoder
{
public:
    struct Options
    {
        int codePage = 19;
        bool cut = true;
    };

    static QByteArray encode(const DocketLayout::Docket &docket, const Options &options);
    // The text in PC858; a character it lacks prints as its ASCII look-alike, else "?".
    static QByteArray encodeText(QStringView text);
};
