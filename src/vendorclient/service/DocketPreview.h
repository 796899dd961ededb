#pragma once

#include <QString>
#include <optional>

// What a template author needs beside the docket writer itself: an order to lay out when
// none is at hand, and where a template that does not parse goes wrong (the client only
// falls back to its built-in template and says no more).
namespace DocketPreview {

// An orders answer holding one order with two products and a discount.
QString sampleOrderJson();

struct TemplateError
{
    qint64 line = 0;
    qint64 column = 0;
    QString message;
};
// The first error of a template text, or nothing when it parses.
std::optional<TemplateError> templateError(const QString &xml);

} // namespace DocketPreview
