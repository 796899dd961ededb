// The orders poll payload: OrderModel::fromJSON over arbitrary text.
#include "FuzzSupport.h"
#include "model/OrderModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::init();
    QString error;
    const auto orders = OrderModel::fromJSON(FuzzSupport::text(data, size), &error);
    // Touch what the queue and the docket writer read, so lazily built members are exercised.
    if (orders) {
        for (const OrderModelPtr &order : *orders) {
            (void)order->so_id.size();
            (void)order->date_submitted.isValid();
            for (const ProductModel &p : order->products)
                (void)p.productOptionsString.split(u',');
        }
    }
    return 0;
}
