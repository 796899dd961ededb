#pragma once
// Turns a docket file (a "docket" root with "line" and "hr" children, and a "cut"
// attribute) into the text a receipt printer would put on paper. Strict: anything outside
// that format is refused with a reason, so a bad docket is noticed rather than half printed.

#include <QByteArray>
#include <QString>
#include <optional>

namespace DocketRenderer {
// Rules are drawn at least `width` dashes wide, wider when a line is longer.
std::optional<QString> render(const QByteArray &xml, int width, QString *error);
QString cutMark(const QString &cutMode);
}
