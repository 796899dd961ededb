// The sales report answer: ProductSummaryModel::fromJSON, and the two leading-number
// readers on the raw text as well (they also read member strings of the report).
#include "FuzzSupport.h"
#include "model/ProductSummaryModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::init();
    const QString text = FuzzSupport::text(data, size);
    (void)ProductSummaryModel::fromJSON(text);
    (void)ProductSummaryModel::leadingReal(text);
    (void)ProductSummaryModel::leadingInteger(text);
    return 0;
}
