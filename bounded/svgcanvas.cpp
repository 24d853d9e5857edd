#include "bounded/svgcanvas.h"

#include <QHash>
#include <QIODevice>
#include <QRegularExpression>
#include <QVector>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// The handler reads the whole document into a tree of its own, measured at
// a dozen times the document's size.
constexpr qint64 kTreeBytesPerByte = 32;
// A drawing past this is no picture of a device, a defect or a logo; it
// also bounds what is read here.
constexpr qint64 kMaxSvgBytes = 8 * 1024 * 1024;
// Counts of drawn elements stop growing here: far past any bound, and far
// from overflowing when multiplied by a canvas.
constexpr qint64 kCountCeiling = qint64(1) << 30;
// Lengths past this are no canvas.
constexpr double kMaxLength = 1 << 20;

const QString kXlink = QStringLiteral("http://www.w3.org/1999/xlink");

// A length of the root's width or height in pixels, as the handler converts
// its units; a share ("%") is of the view box's side. False for what the
// handler would size otherwise (em, ex, a share without a view box).
bool lengthInPixels(const QString &sText, double dViewBoxSide, double *pPixels)
{
    static const QRegularExpression length(QStringLiteral(
        "^\\s*([-+]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][-+]?\\d+)?)\\s*(px|pt|pc|mm|cm|in|%)?\\s*$"));
    const QRegularExpressionMatch match = length.match(sText);
    if (!match.hasMatch())
        return false;
    const double value = match.captured(1).toDouble();
    const QString unit = match.captured(2);
    static const QHash<QString, double> pixelsPerUnit = {
        {QString(), 1.0},           {QStringLiteral("px"), 1.0},       {QStringLiteral("pt"), 1.25},
        {QStringLiteral("pc"), 15.0}, {QStringLiteral("mm"), 3.543307}, {QStringLiteral("cm"), 35.43307},
        {QStringLiteral("in"), 90.0}};
    if (unit == QLatin1String("%")) {
        if (dViewBoxSide <= 0)
            return false;
        *pPixels = value * dViewBoxSide / 100;
    } else {
        *pPixels = value * pixelsPerUnit.value(unit);
    }
    return std::isfinite(*pPixels) && *pPixels > 0 && *pPixels <= kMaxLength;
}

// The view box's width and height; 0 and 0 for none or one that does not
// parse.
std::pair<double, double> viewBoxSize(const QString &sText)
{
    const QVector<QStringRef> parts =
        sText.splitRef(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
    if (parts.size() != 4)
        return {0, 0};
    bool okWidth = false;
    bool okHeight = false;
    const double width = parts.at(2).toDouble(&okWidth);
    const double height = parts.at(3).toDouble(&okHeight);
    if (!okWidth || !okHeight || !(width > 0) || !(height > 0) || width > kMaxLength || height > kMaxLength)
        return {0, 0};
    return {width, height};
}

// The canvas the root element gives: its width and height, a missing one
// counting as all of the view box.
QSize rootSize(const QXmlStreamAttributes &attributes)
{
    const auto box = viewBoxSize(attributes.value(QStringLiteral("viewBox")).toString());
    const auto side = [&](const QString &name, double boxSide) {
        const QString text = attributes.hasAttribute(name) ? attributes.value(name).toString()
                                                           : QStringLiteral("100%");
        double pixels = 0;
        return lengthInPixels(text, boxSide, &pixels) ? int(std::ceil(pixels)) : 0;
    };
    return QSize(side(QStringLiteral("width"), box.first), side(QStringLiteral("height"), box.second));
}

// The document's elements as a tree, with the elements each <use> leads to.
struct DrawingTree
{
    std::vector<std::vector<int>> children;
    std::vector<QString> useTargets;
    QHash<QString, std::vector<int>> ids;
    QSize size;
};

bool readTree(QIODevice &device, DrawingTree &tree)
{
    QXmlStreamReader xml(&device);
    std::vector<int> open;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::EndElement) {
            if (!open.empty())
                open.pop_back();
            continue;
        }
        if (!xml.isStartElement())
            continue;
        const QStringRef name = xml.name();
        const QXmlStreamAttributes attributes = xml.attributes();
        if (open.empty()) {
            if (!tree.children.empty() || name != QLatin1String("svg"))
                return false;
            tree.size = rootSize(attributes);
        }
        // The handler decodes a picture that a drawing names by itself.
        if (name == QLatin1String("image"))
            return false;
        const int node = int(tree.children.size());
        tree.children.emplace_back();
        tree.useTargets.emplace_back();
        if (!open.empty())
            tree.children[size_t(open.back())].push_back(node);
        if (attributes.hasAttribute(QStringLiteral("id")))
            tree.ids[attributes.value(QStringLiteral("id")).toString()].push_back(node);
        if (name == QLatin1String("use")) {
            QStringRef link = attributes.value(kXlink, QStringLiteral("href"));
            if (link.isEmpty())
                link = attributes.value(QStringLiteral("href"));
            if (link.startsWith(QLatin1Char('#')))
                tree.useTargets.back() = link.mid(1).toString();
        }
        open.push_back(node);
    }
    return !xml.hasError() && !tree.children.empty();
}

// The elements drawn from the root: each once for itself, once more for
// every reference that reaches it. -1 when references run in a circle.
qint64 drawnElements(const DrawingTree &tree)
{
    const int count = int(tree.children.size());
    const auto edges = [&](int node) {
        std::vector<int> out = tree.children[size_t(node)];
        const QString &target = tree.useTargets[size_t(node)];
        if (!target.isEmpty()) {
            const auto it = tree.ids.constFind(target);
            if (it != tree.ids.constEnd())
                out.insert(out.end(), it->begin(), it->end());
        }
        return out;
    };
    constexpr qint64 kUnknown = -1;
    constexpr qint64 kOpen = -2;
    std::vector<qint64> drawn(size_t(count), kUnknown);
    // Depth first without recursion: a deep document must not take the
    // stack with it.
    std::vector<std::pair<int, std::vector<int>>> stack;
    stack.emplace_back(0, edges(0));
    drawn[0] = kOpen;
    while (!stack.empty()) {
        auto &top = stack.back();
        if (!top.second.empty()) {
            const int next = top.second.back();
            top.second.pop_back();
            if (drawn[size_t(next)] == kOpen)
                return -1;
            if (drawn[size_t(next)] == kUnknown) {
                drawn[size_t(next)] = kOpen;
                stack.emplace_back(next, edges(next));
            }
            continue;
        }
        qint64 total = 1;
        for (int next : edges(top.first))
            total = std::min(kCountCeiling, total + drawn[size_t(next)]);
        drawn[size_t(top.first)] = total;
        stack.pop_back();
    }
    return drawn[0];
}

// The document's tree and what it draws; -1 for a document no renderer
// may be given.
qint64 readDrawing(QIODevice &device, qint64 nBytes, DrawingTree &tree)
{
    if (nBytes <= 0 || nBytes > kMaxSvgBytes || !readTree(device, tree))
        return -1;
    return drawnElements(tree);
}

} // namespace

qint64 readSvgDrawing(QIODevice &device, qint64 nBytes)
{
    DrawingTree tree;
    return readDrawing(device, nBytes, tree);
}

PictureCanvas readSvgCanvas(QIODevice &device, qint64 nBytes)
{
    DrawingTree tree;
    const qint64 drawn = readDrawing(device, nBytes, tree);
    if (drawn < 0)
        return PictureCanvas();
    PictureCanvas canvas =
        pictureCanvasOf("svg", tree.size.width(), tree.size.height(), 32, kTreeBytesPerByte * nBytes);
    canvas.nPaintedPixels = drawn * canvas.nPixels;
    return canvas;
}
