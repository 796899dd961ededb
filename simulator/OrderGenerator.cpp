/*
 * Builds one order by picking from the tables below with a random generator that make() seeds
 * afresh on each call. A top-up gets a single line and returns early; a food order draws its lines
 * first, then perhaps a note and a discount, which needs the finished subtotal. Nothing is kept
 * between calls. Since each draw moves the generator on, adding, removing or reordering a draw
 * changes what the later ones give for a known seed.
 */
#include "OrderGenerator.h"

#include <QRandomGenerator>

namespace {

struct Product
{
    const char *name;
    int cents;
    // Each group must hold at least one text, because make() indexes into it with a random
    // position.
    QList<QStringList> optionGroups; // one pick from each group; "" means no pick
};

const QList<Product> &catalogue()
{
    // The option texts are also what make() prices by: renaming "Large" or "Toasted" here without
    // changing the comparisons there would charge the 50 cent default instead.
    static const QList<Product> products = {
        { "Flat White", 450,
            { { "Small", "Regular", "Large" }, { "", "Oat Milk", "Soy Milk", "Almond Milk" },
                { "", "Extra Shot", "Decaf" } } },
        { "Cappuccino", 450,
            { { "Small", "Regular", "Large" }, { "", "Skim Milk", "Oat Milk" },
                { "", "Extra Shot", "Chocolate On Top" } } },
        { "Latte", 450,
            { { "Small", "Regular", "Large" }, { "", "Soy Milk", "Lactose Free" },
                { "", "Vanilla Syrup", "Caramel Syrup" } } },
        { "Long Black", 400, { { "Regular", "Large" }, { "", "Extra Shot" } } },
        { "Chai Latte", 500, { { "Regular", "Large" }, { "", "Oat Milk" } } },
        { "Hot Chocolate", 480, { { "Small", "Regular" }, { "", "Marshmallows" } } },
        { "Iced Coffee", 650, { { "", "Extra Ice Cream", "No Cream" } } },
        { "Banana Bread", 550, { { "Toasted", "Untoasted" }, { "", "Butter", "Ricotta" } } },
        { "Ham & Cheese Croissant", 850, { { "", "Toasted" }, { "", "Add Tomato" } } },
        { "Bacon & Egg Roll", 1050,
            { { "", "BBQ Sauce", "Tomato Sauce", "Aioli" }, { "", "Add Hash Brown" } } },
        { "Avocado Toast", 1450,
            { { "Sourdough", "Gluten Free Bread" }, { "", "Add Poached Egg", "Add Feta" } } },
        { "Chicken Caesar Wrap", 1250, { { "", "No Anchovies", "Extra Parmesan" } } },
        { "Blueberry Muffin", 500, { { "", "Warmed" } } },
        { "Fresh Orange Juice", 700, { { "Regular", "Large" } } },
    };
    return products;
}

// The length of each list is the bound of its draw, so growing one changes the names or notes a
// known seed gives.
const QStringList FIRST = { "Olivia", "Jack", "Charlotte", "Noah", "Amelia", "William", "Isla", "Oliver",
    "Mia", "Leo", "Ava", "Henry", "Grace", "Lucas", "Chloe", "Thomas", "Zoe", "Mateo", "Priya", "Wei",
    "Aroha", "Sione", "Fatima", "Liam" };
const QStringList LAST = { "S.", "N.", "W.", "B.", "T.", "M.", "K.", "L.", "H.", "R.", "P.", "C." };
const QStringList NOTES
    = { "Please make it extra hot", "No lid please", "I'll be there in 5 minutes", "Running late, back in 10",
          "Can I get a carry tray?", "Name on the cup please", "Allergic to nuts", "Extra napkins please" };
const QList<QPair<QString, int>> DISCOUNTS
    = { { "Loyalty reward", 450 }, { "Happy hour 10% off", -10 }, { "First order welcome", 300 } };

} // namespace

Order OrderGenerator::make(
    qint64 soId, const QString &vendorId, const QDateTime &submitted, std::optional<bool> topup) const
{
    // Seeded per order: the same seed and id always give the same order.
    QRandomGenerator rng(quint32(m_seed * 2654435761u) ^ quint32(soId * 40503u) ^ quint32(m_seed >> 32));
    Order o;
    o.soId = soId;
    o.vendorId = vendorId;
    o.submitted = submitted.toUTC();
    o.customerName = FIRST[rng.bounded(FIRST.size())] + ' ' + LAST[rng.bounded(LAST.size())];

    // value_or() works out its argument even when the caller fixed the kind, so the draw is used
    // up either way and a forced food order equals the one the seed would have led to.
    const bool isTopup = topup.value_or(rng.generateDouble() < m_topupShare);
    if (isTopup) {
        static const int amounts[] = { 1000, 2000, 2000, 5000 };
        o.topup = true;
        o.status = OrderStatus::TOPUP_PENDING;
        // A top-up's one line names the amount, which staff read as "CASH TOP-UP REQUEST OF $20.00".
        const int cents = amounts[rng.bounded(4)];
        o.items.append({ QString::number(soId) + "01", moneyText(cents), "", 1, cents });
        return o;
    }

    o.status = OrderStatus::PENDING;
    const int lines = 1 + int(rng.bounded(4));
    for (int n = 0; n < lines; ++n) {
        const Product &p = catalogue()[rng.bounded(catalogue().size())];
        QStringList picks;
        for (const auto &group : p.optionGroups) {
            const QString pick = group[rng.bounded(group.size())];
            if (!pick.isEmpty())
                picks.append(pick);
        }
        const int quantity = rng.bounded(6) == 0 ? 2 : 1;
        // Options that are not a size cost 50 cents each; sizes step the price by 50 cents.
        int unit = p.cents;
        // A large Flat White with Oat Milk and Extra Shot costs 450 + 100 + 50 + 50 = 650 cents,
        // or 1300 for two. The texts named in the last branch, and those starting with "No ", are
        // free.
        for (const auto &pick : picks) {
            if (pick == "Large")
                unit += 100;
            else if (pick == "Regular")
                unit += 50;
            else if (pick != "Small" && !pick.startsWith("No ") && pick != "Untoasted" && pick != "Toasted"
                && pick != "Sourdough" && pick != "Warmed")
                unit += 50;
        }
        OrderItem item;
        // Order 40101 gives its second line the id "4010102".
        item.soiId = QString::number(soId) + QString::number(n + 1).rightJustified(2, '0');
        item.product = QString::fromUtf8(p.name);
        item.options = picks.join(", ");
        item.quantity = quantity;
        item.totalCents = qint64(unit) * quantity;
        o.items.append(item);
    }
    if (rng.bounded(4) == 0)
        o.note = NOTES[rng.bounded(NOTES.size())];
    if (rng.bounded(5) == 0) {
        const auto &d = DISCOUNTS[rng.bounded(DISCOUNTS.size())];
        // A negative figure is a percentage of the subtotal; a discount never exceeds it.
        qint64 cents = d.second < 0 ? o.subtotalCents() * (-d.second) / 100 : d.second;
        // The cheapest subtotal these tables allow is 450 cents, so the 450 cent reward can bring
        // a total down to 0; the cap keeps it from going below if prices change.
        cents = qMin(cents, o.subtotalCents());
        if (cents > 0)
            o.discounts.append({ d.first, cents });
    }
    return o;
}
