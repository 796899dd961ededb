// The docket writer: the fuzz input is the template text, laid out for one fixed order.
// The template reaches the writer the way it does in the app, as a file read by
// loadReceiptTemplate, here inside a private temporary folder; no output folder is set,
// so the docket is built and serialised but never written.
#include "FuzzSupport.h"
#include "service/CorvellaPOSService.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

namespace {

OrderModel &fixedOrder()
{
    static OrderModel order;
    static bool filled = false;
    if (!filled) {
        filled = true;
        order.so_id = QStringLiteral("SO-000123");
        order.customer_name = QStringLiteral("Ana María Ñúñez-O'Brien & <Co>");
        order.note = QStringLiteral("No onions\nextra\tsauce \U0001F600 please");
        order.subtotalString = QStringLiteral("25.50");
        order.discountTotalString = QStringLiteral("2.00");
        order.orderTotalString = QStringLiteral("23.50");
        order.totalIncGstString = QStringLiteral("23.50");
        ProductModel burger;
        burger.productId = QStringLiteral("1");
        burger.productName = QStringLiteral("Double cheeseburger with a very long name that wraps");
        burger.productCostString = QStringLiteral("15.00");
        burger.productOptionsString = QStringLiteral("no pickles, extra cheese,, large");
        ProductModel drink;
        drink.productId = QStringLiteral("2");
        drink.productName = QStringLiteral("Cola");
        drink.productCostString = QStringLiteral("10.50");
        drink.productOptionsString = QStringLiteral("");
        order.products = { burger, drink };
        DiscountModel discount;
        discount.discountMessage = QStringLiteral("Staff discount");
        discount.discountAmount = QStringLiteral("2.00");
        order.discounts = { discount };
    }
    return order;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::init();
    static QTemporaryDir folder;
    if (!folder.isValid())
        std::abort();
    const QString templatePath = folder.filePath(QStringLiteral("template.xml"));
    {
        QFile file(templatePath);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }

    CorvellaPOSService service;
    service.setCurrentDateTimeSource([] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)); });
    service.loadReceiptTemplate(templatePath);
    service.writeReceiptFromTemplate(fixedOrder());
    return 0;
}
