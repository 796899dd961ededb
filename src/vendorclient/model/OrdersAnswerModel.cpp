#include "OrdersAnswerModel.h"

#include "LeadingNumber.h"

#include <QJsonDocument>
#include <QSet>
#include <QVarLengthArray>
#include <algorithm>
#include <optional>
#include <simdjson.h>
#include <type_traits>

namespace {

using JsonMembers::keyIs;
using JsonText::Value;

// The value's text read as a decimal integer from its start ("42.9" gives 42); a text
// without a leading number gives 0.
int leadingInteger(const Value &value)
{
    return LeadingNumber::clampedInt(JsonText::toText(value)).value_or(0);
}

// Minutes from 0 to a day, from a number or a numeric text ("12.5" gives 12); anything else
// is no time at all.
qint16 etaMinutes(const Value &value)
{
    if (value.kind != Value::Kind::Number && value.kind != Value::Kind::String)
        return OrderModel::NO_ETA;
    const double minutes
        = value.kind == Value::Kind::Number ? value.number : LeadingNumber::real(value.string);
    // NaN fails both comparisons.
    if (!(minutes >= 0 && minutes < OrderModel::MAX_ETA + 1))
        return OrderModel::NO_ETA;
    return qint16(minutes);
}

// A boolean as the service's loose clients wrote it: non-booleans count by truthiness.
bool truthy(const Value &value)
{
    switch (value.kind) {
    case Value::Kind::Bool:
        return value.boolean;
    case Value::Kind::Number:
        return value.number != 0.0;
    case Value::Kind::String:
        return !value.string.isEmpty();
    case Value::Kind::Array:
    case Value::Kind::Object:
        return true;
    default:
        return false;
    }
}

// Whether an ISO 8601 date-and-time text (with "T" at 10) ends in an offset or "Z".
bool hasOffset(const QString &iso)
{
    for (qsizetype i = iso.size() - 1; i > 10; --i) {
        const QChar c = iso.at(i);
        if (c == u'Z' || c == u'z' || c == u'+' || c == u'-')
            return true;
        if (c == u'T')
            break;
    }
    return false;
}

// Accepted forms: ISO 8601 with or without milliseconds and offset, the same with a blank
// for the "T", and RFC 2822. A text without an offset is UTC: it is read as UTC at once, so
// no order ever consults the local time zone (a look-up per order per poll, and a local
// daylight-saving gap would have made a valid UTC time unreadable). Nothing reads the field
// back, so an unreadable text just leaves it invalid.
QDateTime parseSubmitted(const Value &value)
{
    const QString text = JsonText::toText(value).trimmed();
    if (text.isEmpty())
        return {};
    QString iso = text;
    if (iso.size() > 10 && iso.at(10) == u' ')
        iso[10] = u'T';
    QDateTime dt;
    if (iso.size() > 10 && iso.at(10) == u'T' && !hasOffset(iso))
        dt = QDateTime::fromString(iso + u'Z', Qt::ISODateWithMs);
    else if (iso.size() == 10)
        dt = QDateTime(QDate::fromString(iso, Qt::ISODate), QTime(0, 0), Qt::UTC);
    else
        dt = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (!dt.isValid())
        dt = QDateTime::fromString(text, Qt::RFC2822Date);
    if (!dt.isValid())
        return {};
    if (dt.timeSpec() == Qt::LocalTime)
        dt.setTimeSpec(Qt::UTC);
    return dt;
}

template <class V> QString text(const V &value)
{
    return JsonText::toText(value.scalar());
}

// For the members whose texts repeat from order to order (statuses, products, options,
// prices, discounts, the age text): one copy per distinct text, whatever the reader.
// Identifiers, customer names and notes are each order's own and are not pooled.
template <class V> QString sharedText(const V &value, TextPool &texts)
{
    const Value v = value.scalar(texts);
    return v.kind == Value::Kind::String ? v.string : texts.text(JsonText::toText(v));
}

// An observable text starts as "", and a null does not change it: so a null stays "", even
// where a repeated key brings it after another value.
template <class V> QString observableText(const V &value, TextPool &texts)
{
    const QString t = sharedText(value, texts);
    return t.isNull() ? QStringLiteral("") : t;
}

template <class V> ProductModel readLine(const V &object, TextPool &texts)
{
    ProductModel line;
    object.forEachMember([&line, &texts](const auto &key, const V &value) {
        if (keyIs(key, "soi_id"))
            line.productId = text(value);
        else if (keyIs(key, "product"))
            line.productName = sharedText(value, texts);
        else if (keyIs(key, "item_total"))
            line.productCostString = sharedText(value, texts);
        else if (keyIs(key, "options"))
            line.productOptionsString = sharedText(value, texts);
    });
    return line;
}

template <class V> DiscountModel readDiscount(const V &object, TextPool &texts)
{
    DiscountModel discount;
    object.forEachMember([&discount, &texts](const auto &key, const V &value) {
        if (keyIs(key, "discount_message"))
            discount.discountMessage = sharedText(value, texts);
        else if (keyIs(key, "discount_amount"))
            discount.discountAmount = sharedText(value, texts);
    });
    return discount;
}

// The member table of an order object. A missing member keeps the record's default; a null
// one is stored as absent text; a member of the wrong kind counts as missing ("items" or
// "discounts" that is not an array, a line or discount that is not an object).
template <class K, class V>
void applyOrderMember(OrderModel &order, const K &key, const V &value, TextPool &texts)
{
    if (keyIs(key, "so_id"))
        order.so_id = text(value);
    else if (keyIs(key, "status"))
        order.setStatus(observableText(value, texts));
    else if (keyIs(key, "age"))
        order.age = leadingInteger(value.scalar());
    else if (keyIs(key, "customer_name"))
        order.customer_name = text(value);
    else if (keyIs(key, "note"))
        order.note = text(value);
    else if (keyIs(key, "age_human"))
        order.setAge_human(observableText(value, texts));
    else if (keyIs(key, "subtotal"))
        order.subtotalString = sharedText(value, texts);
    else if (keyIs(key, "discount_total"))
        order.discountTotalString = sharedText(value, texts);
    else if (keyIs(key, "order_total"))
        order.orderTotalString = sharedText(value, texts);
    else if (keyIs(key, "total_inc_gst"))
        order.totalIncGstString = sharedText(value, texts);
    else if (keyIs(key, "items")) {
        order.products.clear();
        if (value.isArray()) {
            value.forEachElement([&order, &texts](const V &item) {
                if (item.isObject())
                    order.products.append(readLine(item, texts));
            });
        }
    } else if (keyIs(key, "discounts")) {
        order.discounts.clear();
        if (value.isArray()) {
            value.forEachElement([&order, &texts](const V &d) {
                if (d.isObject())
                    order.discounts.append(readDiscount(d, texts));
            });
        }
    } else if (keyIs(key, "is_ready"))
        order.is_ready = truthy(value.scalar());
    else if (keyIs(key, "submitted"))
        order.date_submitted = parseSubmitted(value.scalar());
    else if (keyIs(key, "eta"))
        order.eta = etaMinutes(value.scalar());
}

template <class V> OrderModelPtr readOrder(const V &object, TextPool &texts)
{
    auto order = std::make_shared<OrderModel>();
    object.forEachMember(
        [&order, &texts](const auto &key, const V &value) { applyOrderMember(*order, key, value, texts); });
    // Every record has at least one line, so an order without items counts as one item.
    if (order->products.isEmpty()) {
        ProductModel blank;
        blank.productId = QStringLiteral("");
        blank.productName = QStringLiteral("");
        blank.productOptionsString = QStringLiteral("");
        order->products.append(blank);
    }
    // Records stay for the whole day: the lists keep no room to grow that they never use.
    order->products.squeeze();
    order->discounts.squeeze();
    return order;
}

// The known orders of one answer that came back changed, read anew.
using ChangedOrders = QSet<const OrderModel *>;

template <class V>
OrderModelPtr keptUnchanged(const V &object, const KeptOrders &kept, ChangedOrders &changed);

// The root of an answer already known to be an object.
template <class V>
void readRoot(const V &root, OrdersAnswerModel &answer, TextPool &texts, const KeptOrders *kept = nullptr)
{
    std::optional<V> orders;
    root.forEachMember([&](const auto &key, const V &value) {
        if (keyIs(key, "order"))
            orders = value;
        else
            answer.vendor.applyMember(key, value);
    });
    answer.outcome = OrdersAnswerModel::Outcome::Read;
    if (!orders || orders->scalar().kind == Value::Kind::Null)
        return;
    auto refuse = [&answer](const QString &why) {
        answer.outcome = OrdersAnswerModel::Outcome::NotAnOrdersList;
        answer.error = why;
        answer.orders.clear();
    };
    if (!orders->isArray())
        return refuse(QStringLiteral("\"order\" of the orders payload is not an array"));
    qsizetype index = 0;
    bool malformed = false;
    ChangedOrders changed;
    orders->forEachElement([&](const V &element) {
        if (malformed)
            return;
        if (!element.isObject()) {
            malformed = true;
            refuse(QStringLiteral("element %1 of \"order\" is not an object").arg(index));
            return;
        }
        OrderModelPtr same = kept ? keptUnchanged(element, *kept, changed) : nullptr;
        answer.orders.append(same ? std::move(same) : readOrder(element, texts));
        ++index;
    });
}

// simdjson's DOM, which validates the whole text before anything is read from it.
class SimdValue
{
public:
    explicit SimdValue(simdjson::dom::element element)
        : _element(element)
    {
    }
    Value scalar() const { return scalar(nullptr); }
    Value scalar(TextPool &texts) const { return scalar(&texts); }
    bool isArray() const { return _element.is_array(); }
    bool isObject() const { return _element.is_object(); }
    simdjson::dom::element element() const { return _element; }
    template <class F> void forEachElement(F &&f) const
    {
        // Held here: a range over the temporary result would outlive it.
        const simdjson::dom::array array = _element.get_array().value_unsafe();
        for (simdjson::dom::element child : array)
            f(SimdValue(child));
    }
    template <class F> void forEachMember(F &&f) const
    {
        const simdjson::dom::object object = _element.get_object().value_unsafe();
        for (simdjson::dom::key_value_pair field : object)
            f(field.key, SimdValue(field.value));
    }

private:
    Value scalar(TextPool *texts) const
    {
        using simdjson::dom::element_type;
        Value v;
        switch (_element.type()) {
        case element_type::STRING: {
            const std::string_view s = _element.get_string().value_unsafe();
            v.kind = Value::Kind::String;
            v.string = texts ? texts->text(s) : QString::fromUtf8(s.data(), qsizetype(s.size()));
            break;
        }
        // Qt reads every number as a double; so does the member table.
        case element_type::INT64:
            v.kind = Value::Kind::Number;
            v.number = double(_element.get_int64().value_unsafe());
            break;
        case element_type::UINT64:
            v.kind = Value::Kind::Number;
            v.number = double(_element.get_uint64().value_unsafe());
            break;
        case element_type::DOUBLE:
            v.kind = Value::Kind::Number;
            v.number = _element.get_double().value_unsafe();
            break;
        case element_type::BOOL:
            v.kind = Value::Kind::Bool;
            v.boolean = _element.get_bool().value_unsafe();
            break;
        case element_type::NULL_VALUE:
            v.kind = Value::Kind::Null;
            break;
        case element_type::ARRAY:
            v.kind = Value::Kind::Array;
            break;
        case element_type::OBJECT:
            v.kind = Value::Kind::Object;
            break;
        }
        return v;
    }

    simdjson::dom::element _element;
};

// Whether a text of the answer reads as the kept text; anything but a string or null (which
// the reader would first turn into a text) counts as different, and is read anew.
bool sameText(simdjson::dom::element value, const QString &kept)
{
    if (value.is_null())
        return kept.isEmpty();
    if (!value.is_string())
        return false;
    const std::string_view utf8 = value.get_string().value_unsafe();
    // Valid UTF-8 (simdjson checked it) takes more bytes than UTF-16 takes units for any
    // character beyond ASCII: of the same length, both are ASCII or they differ.
    if (qsizetype(utf8.size()) == kept.size()) {
        const QChar *k = kept.constData();
        for (size_t i = 0; i < utf8.size(); ++i) {
            if (k[i].unicode() != char16_t(static_cast<unsigned char>(utf8[i])))
                return false;
        }
        return true;
    }
    return qsizetype(utf8.size()) > kept.size()
        && QAnyStringView::equal(QUtf8StringView(utf8.data(), qsizetype(utf8.size())), kept);
}

// A missing member reads as the record's default (absent text).
bool sameText(const std::optional<simdjson::dom::element> &value, const QString &kept)
{
    return value ? sameText(*value, kept) : kept.isEmpty();
}

// The lines as readOrder would read them (the last of each member counts, an element that
// is not an object is skipped, no line at all reads as one blank line) against the kept ones.
bool sameLines(const std::optional<simdjson::dom::element> &items, const QList<ProductModel> &kept)
{
    qsizetype matched = 0;
    if (items && items->is_array()) {
        // Held here: a range over the temporary result would outlive it.
        const simdjson::dom::array lines = items->get_array().value_unsafe();
        for (simdjson::dom::element item : lines) {
            if (!item.is_object())
                continue;
            if (matched == kept.size())
                return false;
            std::optional<simdjson::dom::element> id, name, total, options;
            const simdjson::dom::object members = item.get_object().value_unsafe();
            for (simdjson::dom::key_value_pair field : members) {
                if (field.key == "soi_id")
                    id = field.value;
                else if (field.key == "product")
                    name = field.value;
                else if (field.key == "item_total")
                    total = field.value;
                else if (field.key == "options")
                    options = field.value;
            }
            const ProductModel &line = kept.at(matched++);
            if (!sameText(id, line.productId) || !sameText(name, line.productName)
                || !sameText(total, line.productCostString) || !sameText(options, line.productOptionsString))
                return false;
        }
    }
    if (matched == kept.size())
        return matched > 0;
    const bool blank = matched == 0 && kept.size() == 1;
    const ProductModel &line = kept.constFirst();
    return blank && line.productId.isEmpty() && line.productName.isEmpty() && line.productCostString.isEmpty()
        && line.productOptionsString.isEmpty();
}

// The kept record of a known order whose status and lines the answer repeats; null for a new
// order, a changed one, or one whose id is not a plain text. An order that came back changed
// earlier in the same answer is read anew wherever it comes again: the merge takes the
// earlier change first, and the later record must then undo it, as it always did.
template <>
OrderModelPtr keptUnchanged(const SimdValue &order, const KeptOrders &kept, ChangedOrders &changed)
{
    std::optional<simdjson::dom::element> id, status, items;
    const simdjson::dom::object members = order.element().get_object().value_unsafe();
    for (simdjson::dom::key_value_pair field : members) {
        if (field.key == "so_id")
            id = field.value;
        else if (field.key == "status")
            status = field.value;
        else if (field.key == "items")
            items = field.value;
    }
    if (!id || !id->is_string())
        return nullptr;
    // Order ids are short ASCII texts: looked up from the stack, without a text of their own.
    const std::string_view utf8 = id->get_string().value_unsafe();
    QVarLengthArray<char16_t, 32> wide(qsizetype(utf8.size()));
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c >= 0x80)
            return nullptr;
        wide[qsizetype(i)] = char16_t(c);
    }
    OrderModelPtr record = kept.keptOrder(
        QString::fromRawData(reinterpret_cast<const QChar *>(wide.constData()), wide.size()));
    if (!record || changed.contains(record.get()))
        return nullptr;
    if (!sameText(status, record->status()) || !sameLines(items, record->products)) {
        changed.insert(record.get());
        return nullptr;
    }
    return record;
}

template <class V> OrderModelPtr keptUnchanged(const V &, const KeptOrders &, ChangedOrders &)
{
    return nullptr;
}

// Deeper answers go to Qt's reader, whose nesting limit then decides.
constexpr size_t SIMD_MAX_DEPTH = 512;

// One parser for every answer of the event thread: a new one for each poll allocated and
// faulted in several times the answer's size again, the largest part of a steady poll. Its
// buffers follow the answers: grown by the parse when one is larger, given back when the
// answers have become much smaller than they were.
// Null when it cannot have the room.
simdjson::dom::parser *keptParser(size_t size)
{
    thread_local simdjson::dom::parser parser;
    constexpr size_t keptAnyway = 1 << 20;
    if (parser.max_depth() != SIMD_MAX_DEPTH
        || (parser.capacity() > keptAnyway && parser.capacity() > 4 * size)) {
        if (parser.allocate(std::max(size, size_t(1)), SIMD_MAX_DEPTH) != simdjson::SUCCESS)
            return nullptr;
    }
    return &parser;
}

} // namespace

OrdersAnswerModel OrdersAnswerModel::read(const QByteArray &utf8)
{
    TextPool texts;
    return read(utf8, texts);
}

OrdersAnswerModel OrdersAnswerModel::read(const QByteArray &utf8, TextPool &texts)
{
    return read(utf8, texts, nullptr);
}

OrdersAnswerModel OrdersAnswerModel::read(const QByteArray &utf8, TextPool &texts, const KeptOrders *kept)
{
    OrdersAnswerModel answer;
    simdjson::dom::parser *parser = keptParser(size_t(utf8.size()));
    simdjson::dom::element root;
    if (!parser || parser->parse(utf8.constData(), size_t(utf8.size())).get(root) != simdjson::SUCCESS
        || !root.is_object())
        answer = readWithQt(utf8, texts);
    else
        readRoot(SimdValue(root), answer, texts, kept);
    if (answer.isRead())
        texts.releaseUnheld();
    return answer;
}

OrdersAnswerModel OrdersAnswerModel::readWithQt(const QByteArray &utf8)
{
    TextPool texts;
    return readWithQt(utf8, texts);
}

OrdersAnswerModel OrdersAnswerModel::readWithQt(const QByteArray &utf8, TextPool &texts)
{
    // As the answer was always read: decoded to text first, so invalid UTF-8 becomes
    // replacement characters rather than a refusal.
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(QString::fromUtf8(utf8).toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        OrdersAnswerModel answer;
        answer.error = QStringLiteral("orders payload is not JSON: %1 at offset %2")
                           .arg(parseError.errorString())
                           .arg(parseError.offset);
        return answer;
    }
    return readWithQt(doc, texts);
}

OrdersAnswerModel OrdersAnswerModel::readWithQt(const QJsonDocument &doc)
{
    TextPool texts;
    return readWithQt(doc, texts);
}

OrdersAnswerModel OrdersAnswerModel::readWithQt(const QJsonDocument &doc, TextPool &texts)
{
    OrdersAnswerModel answer;
    if (!doc.isObject()) {
        answer.error = QStringLiteral("orders payload is not a JSON object");
        return answer;
    }
    readRoot(JsonMembers::QtValue(doc.object()), answer, texts);
    return answer;
}
