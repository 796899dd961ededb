// The answers to order actions and the vendor state: ActionResponseModel::fromJSON and
// VendorModel::fromJSON read the same answer texts.
#include "FuzzSupport.h"
#include "model/ActionResponseModel.h"
#include "model/VendorModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::init();
    const QString text = FuzzSupport::text(data, size);
    (void)ActionResponseModel::fromJSON(text).isEmpty();
    (void)VendorModel::fromJSON(text);
    return 0;
}
