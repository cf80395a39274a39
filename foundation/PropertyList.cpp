/*
 * Converts property lists to and from QVariant trees through libplist. Reading starts in read,
 * which fetches a bounded number of bytes, and passes through fromData, which checks size and
 * nesting before libplist parses, to toVariant, which copies the nodes out. Writing runs the other
 * way, through fromVariant and toXml to AtomicFile. Dates beyond libplist's 32-bit seconds take a
 * detour through XML text in both directions. Node trees handed out by libplist are freed with
 * plist_free, and its text and data buffers with std::free.
 */
#include "foundation/PropertyList.h"

#include "foundation/AtomicFile.h"
#include "foundation/BoundedFileReader.h"

#include <QFile>
#include <QRegularExpression>
#include <QTimeZone>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <plist/plist.h>
#include <vector>

namespace {

// Property-list dates count seconds from 2001-01-01 00:00 UTC.
constexpr qint64 kReferenceEpochSeconds = 978307200;

// plist_free releases a node with everything below it, so a PlistPtr may hold a root or a detached
// copy but not an item still owned by an array or dictionary.
struct PlistDeleter {
    void operator()(plist_t node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

// libplist's date calls carry 32-bit seconds from 2001 (1932-12-13 to 2069-01-19), while its
// nodes and files hold any date: a date beyond that range goes through the node's XML text, in
// whole seconds.
std::optional<QDateTime> dateFromXmlText(plist_t node) {
    // The copy is a root of its own, so its XML holds just this one date, and freeing it leaves
    // the caller's tree intact.
    const PlistPtr copy(plist_copy(node));
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(copy.get(), &xml, &length);
    if (!xml)
        return std::nullopt;
    const QString text = QString::fromUtf8(xml, qsizetype(length));
    std::free(xml);
    // The year may carry a minus sign and any number of digits, since the dates that come here can
    // lie far from the present.
    static const QRegularExpression date(
        QStringLiteral("<date>(-?\\d+)-(\\d+)-(\\d+)T(\\d+):(\\d+):(\\d+)Z</date>"));
    const QRegularExpressionMatch m = date.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDateTime result(QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()),
                           QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt()),
                           QTimeZone::utc());
    // Parts that form no calendar date, such as month 13, match the pattern but end here as an
    // invalid result.
    if (!result.isValid())
        return std::nullopt;
    return result;
}

plist_t dateNodeFromXmlText(const QDateTime& value) {
    const QDateTime utc = value.toUTC();
    // The yyyy pattern below writes four digits, so years outside 1 to 9999 are refused; the null
    // makes fromVariant's containers leave the entry out.
    if (utc.date().year() < 1 || utc.date().year() > 9999)
        return nullptr;
    const QByteArray xml = "<?xml version=\"1.0\"?><plist version=\"1.0\"><date>" +
                           utc.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ")).toLatin1() +
                           "</date></plist>";
    plist_t node = nullptr;
    plist_from_xml(xml.constData(), uint32_t(xml.size()), &node);
    // Only a date node passes to the caller, who then owns it; a root of another type is freed
    // here so that it does not leak.
    if (node && plist_get_node_type(node) != PLIST_DATE) {
        plist_free(node);
        return nullptr;
    }
    return node;
}

// The nesting was checked before parsing; the depth guard keeps the conversion bounded anyway.
QVariant toVariant(plist_t node, int depth = 0) {
    // The root has depth 0, so a scalar inside 512 nested containers has depth 512 and is still
    // converted; anything deeper becomes an invalid QVariant.
    if (depth > PropertyList::maximumDepth)
        return {};
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t b = 0;
        plist_get_bool_val(node, &b);
        return bool(b);
    }
    case PLIST_UINT: {
        uint64_t v = 0;
        plist_get_uint_val(node, &v);
        // libplist keeps negative integers in the same node type, two's complement.
        return static_cast<qint64>(v);
    }
    case PLIST_REAL: {
        double d = 0;
        plist_get_real_val(node, &d);
        return d;
    }
    case PLIST_STRING: {
        char* s = nullptr;
        plist_get_string_val(node, &s);
        // fromUtf8 copies the text, so libplist's buffer can be freed right after; a pointer left
        // null gives an empty string.
        QString text = QString::fromUtf8(s ? s : "");
        std::free(s);
        return text;
    }
    case PLIST_DATA: {
        char* bytes = nullptr;
        uint64_t length = 0;
        plist_get_data_val(node, &bytes, &length);
        QByteArray data(bytes, static_cast<qsizetype>(length));
        std::free(bytes);
        return data;
    }
    case PLIST_DATE: {
        int32_t sec = 0, usec = 0;
        plist_get_date_val(node, &sec, &usec);
        // The 32-bit seconds saturate outside their range.
        if (sec == std::numeric_limits<int32_t>::min() || sec == std::numeric_limits<int32_t>::max()) {
            // When the XML text yields no valid date, the saturated seconds below still give a
            // date at the edge of the 32-bit range.
            if (const std::optional<QDateTime> far = dateFromXmlText(node))
                return *far;
        }
        // The epoch constant is 64-bit, so neither the sum nor the product is cut to 32 bits: sec
        // 0 with usec 500000 gives 978307200500 ms.
        return QDateTime::fromMSecsSinceEpoch((kReferenceEpochSeconds + sec) * 1000 + usec / 1000,
                                              QTimeZone::utc());
    }
    case PLIST_ARRAY: {
        QVariantList list;
        const uint32_t n = plist_array_get_size(node);
        for (uint32_t i = 0; i < n; ++i)
            list.append(toVariant(plist_array_get_item(node, i), depth + 1));
        return list;
    }
    case PLIST_DICT: {
        QVariantMap map;
        plist_dict_iter it = nullptr;
        // The iterator and each key are allocations to free here, while the values stay owned by
        // the dictionary. A null key marks the end, and a repeated key would replace the earlier
        // entry in the map.
        plist_dict_new_iter(node, &it);
        for (;;) {
            char* key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, it, &key, &value);
            if (!key)
                break;
            map.insert(QString::fromUtf8(key), toVariant(value, depth + 1));
            std::free(key);
        }
        std::free(it);
        return map;
    }
    default:
        return {};
    }
}

// Builds a new node tree that the caller owns. Null means the value has no property-list form, as
// with an invalid QVariant, and the containers below skip such children.
plist_t fromVariant(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Bool:
        return plist_new_bool(v.toBool());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return plist_new_uint(static_cast<uint64_t>(v.toLongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return plist_new_real(v.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        return plist_new_data(b.constData(), static_cast<uint64_t>(b.size()));
    }
    case QMetaType::QDateTime: {
        const qint64 ms = v.toDateTime().toMSecsSinceEpoch() - kReferenceEpochSeconds * 1000;
        // Rounds down rather than towards zero, so the microseconds passed on are not negative:
        // -1500 ms gives sec -2 and 500000 microseconds, where plain division would give -1 and
        // -500000.
        const qint64 sec = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
        // The two limits themselves also go through XML, because toVariant takes exactly those
        // values as the sign of a saturated date.
        if (sec <= std::numeric_limits<int32_t>::min() || sec >= std::numeric_limits<int32_t>::max())
            return dateNodeFromXmlText(v.toDateTime());
        return plist_new_date(static_cast<int32_t>(sec), static_cast<int32_t>((ms - sec * 1000) * 1000));
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        plist_t array = plist_new_array();
        for (const QVariant& item : v.toList()) {
            // Appending hands the child to the array. A child without a node is dropped, so a list
            // of 1, an invalid value and 3 becomes an array of two items.
            if (plist_t child = fromVariant(item))
                plist_array_append_item(array, child);
        }
        return array;
    }
    case QMetaType::QVariantMap: {
        plist_t dict = plist_new_dict();
        const QVariantMap map = v.toMap();
        for (auto it = map.begin(); it != map.end(); ++it) {
            // An entry whose value has no node is left out together with its key, so a reader sees
            // the key as absent.
            if (plist_t child = fromVariant(it.value()))
                plist_dict_set_item(dict, it.key().toUtf8().constData(), child);
        }
        return dict;
    }
    default:
        // Other types that convert to text, such as QUrl, are stored as strings and therefore come
        // back as QString, not as their first type.
        if (v.canConvert<QString>())
            return plist_new_string(v.toString().toUtf8().constData());
        return nullptr;
    }
}

// Skips from `at` past the first occurrence of `end`; the data's size when there is none.
qsizetype skipPast(const QByteArray& data, qsizetype at, const char* end) {
    const qsizetype found = data.indexOf(end, at);
    // For the data "a-->b", searching "-->" from 0 returns 4, the index of "b". Returning the size
    // for a missing end makes the next search for '<' find nothing, which ends the scan.
    return found < 0 ? data.size() : found + qsizetype(qstrlen(end));
}

// The remaining length is compared first, so memcmp does not read beyond the data when the text is
// cut short.
bool startsAt(const QByteArray& data, qsizetype at, const char* text) {
    const qsizetype length = qsizetype(qstrlen(text));
    return data.size() - at >= length && std::memcmp(data.constData() + at, text, size_t(length)) == 0;
}

// Expects `at` on the tag name, after "<" or "</". The character after the name must end it, so
// "arrays" does not count as "array"; a name cut off by the end of the data does count.
bool isContainerTag(const QByteArray& data, qsizetype at) {
    for (const char* name : {"array", "dict"}) {
        const qsizetype length = qsizetype(qstrlen(name));
        if (startsAt(data, at, name)) {
            const char next = at + length < data.size() ? data.at(at + length) : '>';
            if (next == '>' || next == '/' || next == ' ' || next == '\t' || next == '\n' || next == '\r')
                return true;
        }
    }
    return false;
}

// Counts open containers while hopping from one '<' to the next. Comments, CDATA and processing
// instructions are skipped whole, since an "<array>" inside them is only text. For
// "<array><dict/><array></array></array>" the result is 2.
std::optional<int> xmlDepth(const QByteArray& data, int limit) {
    int depth = 0;
    int deepest = 0;
    qsizetype i = 0;
    while ((i = data.indexOf('<', i)) >= 0) {
        if (startsAt(data, i, "<!--")) {
            i = skipPast(data, i + 4, "-->");
        } else if (startsAt(data, i, "<![CDATA[")) {
            i = skipPast(data, i + 9, "]]>");
        } else if (startsAt(data, i, "<?")) {
            i = skipPast(data, i + 2, "?>");
        } else if (startsAt(data, i, "</")) {
            // Holding the depth at zero keeps a stray closing tag from cancelling a later opening
            // one: "</array><array>" still counts as 1.
            if (isContainerTag(data, i + 2))
                depth = std::max(0, depth - 1);
            i = skipPast(data, i + 2, ">");
        } else {
            const bool container = isContainerTag(data, i + 1);
            const qsizetype close = data.indexOf('>', i);
            const bool empty = close > 0 && data.at(close - 1) == '/';
            // The order of the conditions matters: depth grows only for a container that stays
            // open, so "<dict/>" and scalar tags leave it unchanged.
            if (container && !empty && ++depth > limit)
                return std::nullopt;
            deepest = std::max(deepest, depth);
            i = close < 0 ? data.size() : close + 1;
        }
    }
    return deepest;
}

// The first byte is the most significant: 0x01 0x02 gives 258. Callers pass at most 8 bytes, which
// is what the result can hold.
quint64 bigEndian(const uchar* p, int size) {
    quint64 value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | p[i];
    return value;
}

// Walks the object table of a binary list without recursion: each container's height is its
// tallest child's plus one; a reference back into the current path is a cycle.
std::optional<int> binaryDepth(const QByteArray& data, int limit) {
    const auto* bytes = reinterpret_cast<const uchar*>(data.constData());
    const quint64 size = quint64(data.size());
    // Room for the 8-byte signature and the 32-byte trailer; without this check the trailer
    // pointer could start before the data.
    if (size < 8 + 32)
        return std::nullopt;
    const uchar* trailer = bytes + size - 32;
    const int offsetSize = trailer[6];
    const int refSize = trailer[7];
    const quint64 objects = bigEndian(trailer + 8, 8);
    const quint64 top = bigEndian(trailer + 16, 8);
    const quint64 table = bigEndian(trailer + 24, 8);
    // Dividing the room by the entry size avoids a product that could overflow: with size 100,
    // table 60 and one-byte offsets there is room for 8 objects, so 9 are refused. Capping objects
    // by size also bounds the two vectors allocated below.
    if (offsetSize < 1 || offsetSize > 8 || refSize < 1 || refSize > 8 || objects == 0 || objects > size ||
        top >= objects || table > size - 32 || (size - 32 - table) / quint64(offsetSize) < objects)
        return std::nullopt;

    struct Container {
        quint64 refs = 0; // where the references start
        quint64 count = 0;
    };
    // The two optionals mean different things: an empty outer one is malformed data, an empty
    // inner one is an object that holds no references and so ends the descent.
    auto containerAt = [&](quint64 object) -> std::optional<std::optional<Container>> {
        const quint64 offset = bigEndian(bytes + table + object * quint64(offsetSize), offsetSize);
        if (offset >= size - 32)
            return std::nullopt;
        const int type = bytes[offset] >> 4;
        if (type != 0xA && type != 0xC && type != 0xD)
            return std::optional<Container>();
        quint64 count = bytes[offset] & 0x0F;
        quint64 refs = offset + 1;
        // A low nibble of 15 says that the count follows as an integer object of 1, 2, 4 or 8
        // bytes. The bytes DF 10 14 are a dictionary of 20 entries whose references start three
        // bytes after the marker.
        if (count == 0x0F) {
            if (refs >= size - 32 || (bytes[refs] >> 4) != 0x1 || (bytes[refs] & 0x0F) > 3)
                return std::nullopt;
            const int length = 1 << (bytes[refs] & 0x0F);
            if (refs + 1 + quint64(length) > size - 32)
                return std::nullopt;
            count = bigEndian(bytes + refs + 1, length);
            refs += 1 + quint64(length);
        }
        if (type == 0xD) {
            // Checked before the doubling so that it cannot overflow. A dictionary has one
            // reference for each key and one for each value, so 20 entries make 40 references.
            if (count > size)
                return std::nullopt;
            count *= 2;
        }
        // refs is at most size - 32 here, so the subtraction cannot wrap; once this holds, the
        // walk can read each reference without checking bounds again.
        if (count > (size - 32 - refs) / quint64(refSize))
            return std::nullopt;
        return std::optional<Container>(Container{refs, count});
    };

    // onPath marks containers still open above the current one, and done marks objects whose
    // height is final, so an object referenced from many places is expanded once.
    enum : uchar { unseen, onPath, done };
    std::vector<uchar> state(objects, unseen);
    std::vector<int> height(objects, 0);
    struct Frame {
        quint64 object;
        Container container;
        quint64 next = 0;
        int tallest = 0;
    };
    std::vector<Frame> path;
    // Scalars are finished at once and keep height 0, while containers get a frame to be worked
    // through by the loop below.
    auto enter = [&](quint64 object) -> bool {
        const auto container = containerAt(object);
        if (!container)
            return false;
        if (!*container) {
            state[object] = done;
            return true;
        }
        state[object] = onPath;
        path.push_back(Frame{object, **container});
        return int(path.size()) <= limit;
    };
    if (!enter(top))
        return std::nullopt;
    while (!path.empty()) {
        Frame& frame = path.back();
        if (frame.next < frame.container.count) {
            const quint64 child =
                bigEndian(bytes + frame.container.refs + frame.next * quint64(refSize), refSize);
            // Advance before calling enter: its push_back may move the frames, after which this
            // reference must not be used.
            ++frame.next;
            if (child >= objects || state[child] == onPath)
                return std::nullopt;
            if (state[child] == done)
                frame.tallest = std::max(frame.tallest, height[child]);
            else if (!enter(child))
                return std::nullopt;
            continue;
        }
        const quint64 object = frame.object;
        // An integer has height 0, an array holding it 1, and an array around that 2. The object
        // number was copied out because pop_back destroys the frame.
        height[object] = frame.tallest + 1;
        state[object] = done;
        path.pop_back();
        if (!path.empty())
            path.back().tallest = std::max(path.back().tallest, height[object]);
    }
    return height[top];
}

} // namespace

std::optional<int> PropertyList::nestingDepth(const QByteArray& data, int limit) {
    // The eight-byte binary signature selects the walk over the object table; other data is
    // scanned for tags.
    if (data.startsWith("bplist00"))
        return binaryDepth(data, limit);
    return xmlDepth(data, limit);
}

std::optional<QVariant> PropertyList::fromData(const QByteArray& data, QString* error) {
    auto fail = [error](const char* why) -> std::optional<QVariant> {
        if (error)
            *error = QString::fromLatin1(why);
        return std::nullopt;
    };
    if (data.isEmpty())
        return fail("empty");
    // This cap applies even when read was given a larger limit.
    if (data.size() > maximumFileSize)
        return fail("over the size limit");
    // libplist parses, converts and frees nested containers recursively.
    if (!nestingDepth(data))
        return fail("nested too deeply or malformed");
    plist_t root = nullptr;
    // The cap of 64 MiB is 67108864 bytes, so the size fits the 32-bit parameter.
    plist_from_memory(data.constData(), static_cast<uint32_t>(data.size()), &root);
    if (!root)
        return fail("not a property list");
    // The guard frees the tree after the conversion; the returned value stays usable because
    // toVariant copies text and bytes out of it.
    PlistPtr guard(root);
    return toVariant(root);
}

// Only an absent resource or file sets `missing`; data that is too large or does not parse leaves
// it false with an error text.
PropertyList::ReadResult PropertyList::read(const QString& path, qint64 limit) {
    ReadResult result;
    QByteArray data;
    if (path.startsWith(QLatin1Char(':'))) {
        QFile resource(path);
        if (!resource.open(QIODevice::ReadOnly)) {
            result.missing = true;
            result.error = path + QStringLiteral(": no such resource");
            return result;
        }
        // Read what the resource holds, not the limit: reading limit + 1 bytes reserves them all.
        const qint64 size = std::min(limit, std::max<qint64>(resource.size(), 0));
        // The extra byte reveals an oversized resource: with limit 100 and 300 bytes held, 101 are
        // read and the check below refuses them, while a 40-byte resource is read in full.
        data = resource.read(size + 1);
    } else {
        BoundedFileReader::Result file = BoundedFileReader::read(path, limit);
        if (!file.ok()) {
            result.missing = file.status == BoundedFileReader::Status::Missing;
            result.error = file.message;
            return result;
        }
        data = std::move(file.data);
    }
    if (data.size() > limit) {
        result.error = path + QStringLiteral(": over the size limit");
        return result;
    }
    QString why;
    result.value = fromData(data, &why);
    if (!result.value)
        result.error = path + QStringLiteral(": ") + why;
    return result;
}

QByteArray PropertyList::toXml(const QVariant& value) {
    plist_t root = fromVariant(value);
    if (!root)
        return {};
    PlistPtr guard(root);
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(root, &xml, &length);
    // If libplist produces no text, the pointer stays null and the length 0, which gives an empty
    // array.
    QByteArray out(xml, static_cast<qsizetype>(length));
    std::free(xml);
    return out;
}

std::optional<QString> PropertyList::write(const QString& path, const QVariant& value) {
    const QByteArray xml = toXml(value);
    // Returning before AtomicFile is called keeps a value without a property-list form from
    // replacing the existing file with nothing.
    if (xml.isEmpty())
        return path + QStringLiteral(": nothing to write");
    if (auto failure = AtomicFile::write(path, xml))
        return failure->message;
    return std::nullopt;
}
