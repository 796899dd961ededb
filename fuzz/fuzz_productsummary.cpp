// The sales report answer: ProductSummaryModel::fromJSON, and the leading-number readers on
// the raw text as well (they read the report's member strings, and the docket's and the
// order's numbers).
#include "FuzzSupport.h"
#include "model/LeadingNumber.h"
#include "model/ProductSummaryModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::init();
    const QString text = FuzzSupport::text(data, size);
    (void)ProductSummaryModel::fromJSON(text);
    (void)LeadingNumber::real(text);
    (void)LeadingNumber::integer(text);
    (void)LeadingNumber::clampedInt(text);
    return 0;
}
