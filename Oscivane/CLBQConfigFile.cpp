#include "CLBQConfigFile.h"

#include "RecordingFileTools.h"
#include "TextCodec.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QDomElement>
#include <QDomProcessingInstruction>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextCodec>
#include <QTextStream>
#include <QXmlStreamReader>

#include <algorithm>
#include <tuple>

namespace {

// A recorder document is a few kilobytes; anything far larger is not one and
// must not be read into memory whole.
const qint64 maxDocumentBytes = 16 * 1024 * 1024;
// The document is four levels deep. The DOM builds and frees its tree
// recursively and overflows the stack on nesting in the tens of thousands.
const int maxElementDepth = 256;

const char *const declarationData = " version=\"1.0\" encoding=\"GB2312\" ";

QString tr(const char *text)
{
    return QCoreApplication::translate("CLBQConfigFile", text);
}

// Checks well-formedness and nesting depth with the streaming reader, which
// keeps no tree, before the DOM parser is trusted with the text.
bool checkWellFormed(const QString &text, QString *reason)
{
    QXmlStreamReader reader(text);
    reader.setNamespaceProcessing(false);
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement && ++depth > maxElementDepth) {
            *reason = tr("line %1, column %2: elements nested deeper than %3")
                          .arg(reader.lineNumber())
                          .arg(reader.columnNumber())
                          .arg(maxElementDepth);
            return false;
        }
        if (token == QXmlStreamReader::EndElement)
            --depth;
    }
    if (reader.hasError()) {
        *reason = tr("line %1, column %2: %3")
                      .arg(reader.lineNumber())
                      .arg(reader.columnNumber())
                      .arg(reader.errorString());
        return false;
    }
    return true;
}

// The DOM parser keeps only the low 16 bits of a character reference, so a
// reference beyond U+FFFF (as Save writes for characters GBK lacks) is
// turned into the character itself first. Outside attributes and text such a
// reference can only stand in comments or CDATA, which are ignored.
QString resolveWideReferences(const QString &text)
{
    if (!text.contains(QLatin1String("&#")))
        return text;
    static const QRegularExpression reference(QStringLiteral("&#(?:x([0-9A-Fa-f]+)|([0-9]+));"));
    QString result;
    int copied = 0;
    QRegularExpressionMatchIterator it = reference.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        bool ok = false;
        const uint code = match.capturedLength(1) > 0 ? match.captured(1).toUInt(&ok, 16)
                                                      : match.captured(2).toUInt(&ok, 10);
        if (!ok || code <= 0xFFFF || code > 0x10FFFF)
            continue;
        result += text.midRef(copied, match.capturedStart() - copied);
        result += QString::fromUcs4(&code, 1);
        copied = match.capturedEnd();
    }
    if (copied == 0)
        return text;
    result += text.midRef(copied);
    return result;
}

// Encodes the serialised document with the codec Qt gives for the declared
// "GB2312", which is GBK: GB2312 bytes for the characters GB2312 has, GBK
// bytes for those only GBK has (the Euro sign as 0x80, for one). Characters
// the codec lacks become character references, so nothing is lost; with
// referencesOnly every character beyond ASCII does.
bool encodeGbk(const QString &text, QByteArray *bytes, bool referencesOnly)
{
    QTextCodec *codec = QTextCodec::codecForName("GB2312");
    if (!codec)
        return false;
    bytes->clear();
    bytes->reserve(text.size() * 2);
    int runStart = 0;
    auto flushRun = [&](int end) {
        if (end > runStart)
            bytes->append(codec->fromUnicode(text.constData() + runStart, end - runStart));
    };
    for (int i = 0; i < text.size();) {
        const QChar ch = text.at(i);
        if (ch.unicode() < 0x80) {
            ++i;
            continue;
        }
        const bool pair = ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const int length = pair ? 2 : 1;
        if (!referencesOnly && (!ch.isSurrogate() || pair)) {
            if (codec->canEncode(text.mid(i, length))) {
                i += length;
                continue;
            }
        }
        flushRun(i);
        // A lone surrogate is no character at all; it becomes U+FFFD.
        const uint code = pair ? QChar::surrogateToUcs4(ch, text.at(i + 1))
                               : (ch.isSurrogate() ? 0xFFFDu : ch.unicode());
        bytes->append("&#x" + QByteArray::number(code, 16).toUpper() + ';');
        i += length;
        runStart = i;
    }
    flushRun(text.size());
    return true;
}

// The document as text with the declaration it holds. The DOM's own
// serialiser, told to take the encoding from the declaration, escapes
// characters outside the BMP wrongly; serialising as UTF-8 keeps every
// character, and the encoding step above does the rest.
QString serialise(const QDomDocument &document)
{
    QString text;
    {
        QTextStream stream(&text, QIODevice::WriteOnly);
        stream.setCodec("UTF-8");
        document.save(stream, 1, QDomNode::EncodingFromTextStream);
    }
    // That mode writes a declaration of its own in place of the document's.
    const QDomProcessingInstruction declaration = document.firstChild().toProcessingInstruction();
    const int lineEnd = text.indexOf(QLatin1Char('\n'));
    if (!declaration.isNull() && declaration.target() == QLatin1String("xml") && lineEnd >= 0)
        text.replace(0, lineEnd, QLatin1String("<?") + declaration.target() + QLatin1Char(' ')
                                     + declaration.data() + QLatin1String("?>"));
    return text;
}

// One attribute of a record: its name and the member that takes it.
template <class Record, class Value>
struct Attribute
{
    const char *name;
    Value Record::*member;
};

template <class Record, class Value>
constexpr Attribute<Record, Value> attribute(const char *name, Value Record::*member)
{
    return {name, member};
}

// The attributes of each element, in the order they are written.
const auto configAttributes = std::make_tuple(
    attribute("type", &CLBQConfigFile::type), attribute("analog", &CLBQConfigFile::analog),
    attribute("binary", &CLBQConfigFile::binary),
    attribute("sample_rate", &CLBQConfigFile::sample_rate));
const auto componentAttributes = std::make_tuple(attribute("type", &DfrComponent::type),
                                                 attribute("name", &DfrComponent::name),
                                                 attribute("bay_no", &DfrComponent::bay_no));
const auto analogAttributes = std::make_tuple(attribute("desc", &DfrAnalog::desc),
                                              attribute("typeid", &DfrAnalog::typeid_),
                                              attribute("rec_chnl", &DfrAnalog::rec_chnl));
const auto binaryAttributes = std::make_tuple(
    attribute("desc", &DfrBinary::desc), attribute("channel", &DfrBinary::channel),
    attribute("relay_act", &DfrBinary::relay_act), attribute("recd_cntr", &DfrBinary::recd_cntr));
const auto relationAttributes = std::make_tuple(attribute("bay_no", &DfrRelation::bay_no));
const auto parameterAttributes = std::make_tuple(attribute("desc", &DfrParameter::desc),
                                                 attribute("value", &DfrParameter::value),
                                                 attribute("unit", &DfrParameter::unit));

void readValue(const QDomElement &element, const char *name, QString &value)
{
    value = element.attribute(QLatin1String(name));
}

void readValue(const QDomElement &element, const char *name, int &value)
{
    value = element.attribute(QLatin1String(name)).toInt();
}

void readValue(const QDomElement &element, const char *name, float &value)
{
    value = element.attribute(QLatin1String(name)).toFloat();
}

void writeValue(QDomElement &element, const char *name, const QString &value)
{
    element.setAttribute(QLatin1String(name), value);
}

void writeValue(QDomElement &element, const char *name, int value)
{
    element.setAttribute(QLatin1String(name), value);
}

void writeValue(QDomElement &element, const char *name, float value)
{
    element.setAttribute(QLatin1String(name), QString::number(double(value), 'g', 6));
}

template <class Record, class Attributes>
void readAttributes(const QDomElement &element, Record &record, const Attributes &attributes)
{
    std::apply([&](const auto &...a) { (readValue(element, a.name, record.*(a.member)), ...); },
               attributes);
}

template <class Record, class Attributes>
void writeAttributes(QDomElement &element, const Record &record, const Attributes &attributes)
{
    std::apply([&](const auto &...a) { (writeValue(element, a.name, record.*(a.member)), ...); },
               attributes);
}

QDomElement appendElement(QDomElement &parent, const char *name)
{
    QDomElement element = parent.ownerDocument().createElement(QLatin1String(name));
    parent.appendChild(element);
    return element;
}

// Every child element of the component's list element is one record,
// whatever its name.
template <class Record, class Attributes>
void readList(const QDomElement &component, const char *listName, QList<Record> &records,
              const Attributes &attributes)
{
    const QDomElement list = component.firstChildElement(QLatin1String(listName));
    for (QDomElement item = list.firstChildElement(); !item.isNull(); item = item.nextSiblingElement()) {
        Record record;
        readAttributes(item, record, attributes);
        records.append(record);
    }
}

template <class Record, class Attributes>
void writeList(QDomElement &component, const char *listName, const char *itemName,
               const QList<Record> &records, const Attributes &attributes)
{
    QDomElement list = appendElement(component, listName);
    for (const Record &record : records) {
        QDomElement item = appendElement(list, itemName);
        writeAttributes(item, record, attributes);
    }
}

DfrComponent readComponent(const QDomElement &element)
{
    DfrComponent component;
    readAttributes(element, component, componentAttributes);
    readList(element, "Analogs", component.analogs, analogAttributes);
    readList(element, "Binaries", component.binaries, binaryAttributes);
    readList(element, "Parameters", component.parameters, parameterAttributes);
    readList(element, "Relations", component.relations, relationAttributes);
    return component;
}

void writeComponent(QDomElement &root, const DfrComponent &component)
{
    QDomElement element = appendElement(root, "Component");
    writeAttributes(element, component, componentAttributes);
    writeList(element, "Analogs", "Analog", component.analogs, analogAttributes);
    writeList(element, "Binaries", "Binary", component.binaries, binaryAttributes);
    writeList(element, "Relations", "Relation", component.relations, relationAttributes);
    writeList(element, "Parameters", "Parameter", component.parameters, parameterAttributes);
}

} // namespace

CLBQConfigFile::CLBQConfigFile() = default;

CLBQConfigFile::CLBQConfigFile(const CLBQConfigFile &other) = default;

CLBQConfigFile &CLBQConfigFile::operator=(const CLBQConfigFile &other)
{
    if (this != &other) {
        type = other.type;
        analog = other.analog;
        binary = other.binary;
        sample_rate = other.sample_rate;
        components = other.components;
    }
    return *this;
}

CLBQConfigFile::~CLBQConfigFile() = default;

bool CLBQConfigFile::Load(const QString &path)
{
    errorText.clear();
    // Only a regular file: opening a pipe or device could block or never end.
    const QFileInfo info(path);
    QFile file(path);
    if (path.isEmpty() || !info.isFile() || !file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        errorText = tr("Cannot open the recorder configuration \"%1\".").arg(path);
        return false;
    }
    if (file.size() > maxDocumentBytes) {
        errorText = tr("The recorder configuration \"%1\" is too large (%2 bytes).")
                        .arg(path)
                        .arg(file.size());
        return false;
    }
    QTextStream stream(&file);
    DetectTextCodec(stream);
    QString text = stream.readAll();

    // Drop a byte-order mark or stray bytes before the declaration "<?xml".
    const int start = text.indexOf(QLatin1String("xml"));
    if (start > 0)
        text.remove(0, start);
    text.prepend(QLatin1String("<?"));
    text = resolveWideReferences(text);

    QString reason;
    if (!checkWellFormed(text, &reason)) {
        errorText = tr("The recorder configuration \"%1\" is not well-formed XML (%2).").arg(path, reason);
        return false;
    }
    QDomDocument document;
    QString message;
    int line = 0;
    int column = 0;
    if (!document.setContent(text, &message, &line, &column)) {
        errorText = tr("The recorder configuration \"%1\" is not well-formed XML (line %2, column %3: %4).")
                        .arg(path)
                        .arg(line)
                        .arg(column)
                        .arg(message);
        return false;
    }
    QDomElement root = document.documentElement();
    if (root.isNull()) {
        errorText = tr("The recorder configuration \"%1\" has no root element.").arg(path);
        return false;
    }
    ReadElement(&root);
    return true;
}

bool CLBQConfigFile::Save(const QString &path)
{
    errorText.clear();
    QDomDocument document;
    document.appendChild(document.createProcessingInstruction(QStringLiteral("xml"),
                                                              QLatin1String(declarationData)));
    QDomElement root = document.createElement(QStringLiteral("DFRConfig"));
    document.appendChild(root);
    WriteElement(&root);

    const QString text = serialise(document);
    QByteArray bytes;
    if (!encodeGbk(text, &bytes, false)) {
        errorText = tr("No GB2312 text codec is available.");
        return false;
    }
    // The loader takes bytes that decode cleanly as UTF-8 for UTF-8; GBK
    // bytes that happen to do so are written as references instead.
    const bool beyondAscii =
        std::any_of(bytes.cbegin(), bytes.cend(), [](char byte) { return byte & 0x80; });
    if (beyondAscii && IsCleanUtf8(bytes))
        encodeGbk(text, &bytes, true);
    // Through a temporary file: a failed write leaves the old document whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()
        || !CommitSaveFile(file)) {
        errorText = tr("Cannot write the recorder configuration \"%1\": %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

void CLBQConfigFile::ReadElement(QDomElement *root)
{
    if (!root || root->isNull())
        return;
    for (QDomNode node = root->firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (!node.isElement())
            continue;
        const QDomElement element = node.toElement();
        const QString name = element.tagName();
        if (name == QLatin1String("Config"))
            readAttributes(element, *this, configAttributes);
        else if (name == QLatin1String("Component")) {
            components.append(readComponent(element));
        }
    }
}

void CLBQConfigFile::WriteElement(QDomElement *root) const
{
    if (!root || root->isNull())
        return;
    QDomElement config = appendElement(*root, "Config");
    writeAttributes(config, *this, configAttributes);
    for (const DfrComponent &component : components)
        writeComponent(*root, component);
}
