/*
 * Draws a filled rounded rectangle as scene graph geometry: a triangle fan for the body and one
 * strip of triangles per corner that fades out across the edge. The setters and a resize only
 * request a repaint; updatePaintNode then builds the node tree once and refills its vertices on
 * each later pass. Body and fringes share the same corners, radius and segment count, so that
 * their points meet along the arcs without a gap.
 */
#include "RoundedFill.hpp"

#include <QQuickWindow>
#include <QSGFlatColorMaterial>
#include <QSGGeometryNode>
#include <QSGVertexColorMaterial>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr qreal QuarterTurn = std::numbers::pi / 2;

// Points per quarter circle: one about every three device pixels of arc.
int segmentsFor(qreal deviceRadius) {
    // A radius of 12 device pixels has an arc of about 18.8, a third of which rounds up to 7
    // segments. Two is the least that still bends; from about 46 pixels on the count stays at 24
    // and the pieces grow longer instead.
    return std::clamp(static_cast<int>(std::ceil(deviceRadius * QuarterTurn / 3)), 2, 24);
}

struct Corner {
    QPointF centre;
    qreal startAngle; // the arc turns a quarter clockwise on screen from here
};

// Clockwise on screen, from the top-left corner.
std::array<Corner, 4> cornersOf(const QRectF &rect, qreal radius) {
    // Angles grow clockwise because y points down: the top-left arc starts at a half turn,
    // pointing left, and ends pointing up, where the top-right one begins.
    return {{{{rect.left() + radius, rect.top() + radius}, 2 * QuarterTurn},
             {{rect.right() - radius, rect.top() + radius}, 3 * QuarterTurn},
             {{rect.right() - radius, rect.bottom() - radius}, 0},
             {{rect.left() + radius, rect.bottom() - radius}, QuarterTurn}}};
}

QPointF onArc(const Corner &corner, qreal radius, qreal angle) {
    return {corner.centre.x() + radius * std::cos(angle), corner.centre.y() + radius * std::sin(angle)};
}

qreal angleAt(const Corner &corner, int step, int segments) {
    return corner.startAngle + QuarterTurn * step / segments;
}

// The body: straight edges on the item's own, corners along the inner edge of their fringe; a fan from the centre.
void fillBody(QSGGeometry &geometry, const QRectF &rect, qreal radius, qreal fringe, int segments) {
    // Each corner gives segments + 1 arc points and two more on the straight edges. With 7
    // segments that is 40 outline points, 41 vertices with the centre and 120 indices; at 24
    // segments it is 109 vertices, well within 16-bit indices.
    const int outline = 4 * (segments + 3);
    geometry.allocate(outline + 1, 3 * outline);
    auto *points = geometry.vertexDataAsPoint2D();
    int at = 0;
    const auto add = [&points, &at](const QPointF &point) {
        points[at++].set(static_cast<float>(point.x()), static_cast<float>(point.y()));
    };
    add(rect.center());
    for (const auto &corner : cornersOf(rect, radius)) {
        // At full radius this point lies on the item's edge, while the arc runs half a fringe
        // further in. Without it and its twin after the loop, the straight sides would be drawn
        // half a fringe short.
        add(onArc(corner, radius, corner.startAngle));
        for (int step = 0; step <= segments; ++step)
            add(onArc(corner, radius - fringe / 2, angleAt(corner, step, segments)));
        add(onArc(corner, radius, corner.startAngle + QuarterTurn));
    }
    auto *indices = geometry.indexDataAsUShort();
    for (int side = 0; side < outline; ++side) {
        indices[3 * side] = 0;
        indices[3 * side + 1] = static_cast<quint16>(1 + side);
        // The modulo closes the fan: the last triangle joins the final outline point to vertex 1
        // again.
        indices[3 * side + 2] = static_cast<quint16>(1 + (side + 1) % outline);
    }
}

// A corner's fringe: a strip across the arc, the colour inside fading to nothing outside, as a pixel's coverage
// does across the edge.
void fillFringe(QSGGeometry &geometry, const Corner &corner, qreal radius, qreal fringe, int segments,
                const QColor &color) {
    geometry.allocate(2 * (segments + 1), 6 * segments);
    const qreal alpha = color.alphaF();
    // Vertex colours are blended as premultiplied, so each channel is scaled by the alpha first: a
    // full channel at alpha 0.5 is stored as 128. Passing 1 gives the alpha byte itself.
    const auto premultiplied = [alpha](qreal channel) {
        return static_cast<uchar>(std::lround(channel * alpha * 255));
    };
    auto *points = geometry.vertexDataAsColoredPoint2D();
    for (int step = 0; step <= segments; ++step) {
        const qreal angle = angleAt(corner, step, segments);
        const QPointF inner = onArc(corner, radius - fringe / 2, angle);
        const QPointF outer = onArc(corner, radius + fringe / 2, angle);
        points[2 * step].set(static_cast<float>(inner.x()), static_cast<float>(inner.y()), premultiplied(color.redF()),
                             premultiplied(color.greenF()), premultiplied(color.blueF()), premultiplied(1));
        points[2 * step + 1].set(static_cast<float>(outer.x()), static_cast<float>(outer.y()), 0, 0, 0, 0);
    }
    auto *indices = geometry.indexDataAsUShort();
    for (int step = 0; step < segments; ++step) {
        // Inner points have even indices and outer ones odd. Step 1 yields the triangles 2-3-4 and
        // 3-5-4, which share the edge 3-4.
        const auto first = static_cast<quint16>(2 * step);
        const std::array<quint16, 6> quad{first,
                                          static_cast<quint16>(first + 1),
                                          static_cast<quint16>(first + 2),
                                          static_cast<quint16>(first + 1),
                                          static_cast<quint16>(first + 3),
                                          static_cast<quint16>(first + 2)};
        std::copy(quad.begin(), quad.end(), indices + 6 * step);
    }
}

QSGGeometryNode *makeNode(const QSGGeometry::AttributeSet &attributes, QSGMaterial *material) {
    auto *node = new QSGGeometryNode;
    // Starts empty, since the fill functions allocate for the current segment count. The two
    // ownership flags make the node delete its geometry and material with itself.
    auto *geometry = new QSGGeometry(attributes, 0, 0, QSGGeometry::UnsignedShortType);
    geometry->setDrawingMode(QSGGeometry::DrawTriangles);
    node->setGeometry(geometry);
    node->setFlag(QSGNode::OwnsGeometry);
    node->setMaterial(material);
    node->setFlag(QSGNode::OwnsMaterial);
    return node;
}

} // namespace

RoundedFill::RoundedFill(QQuickItem *parent) : QQuickItem(parent) {
    // Without this flag the scene graph does not call updatePaintNode.
    setFlag(ItemHasContents);
}

void RoundedFill::setColor(const QColor &color) {
    if (mColor == color)
        return;
    mColor = color;
    emit colorChanged();
    update();
}

void RoundedFill::setRadius(qreal radius) {
    if (mRadius == radius)
        return;
    mRadius = radius;
    emit radiusChanged();
    update();
}

void RoundedFill::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Vertices are in item coordinates, so a mere move needs no new geometry.
    if (newGeometry.size() != oldGeometry.size())
        update();
}

QSGNode *RoundedFill::updatePaintNode(QSGNode *old, UpdatePaintNodeData *) {
    const QRectF rect = boundingRect();
    if (rect.isEmpty() || mColor.alpha() == 0) {
        // Takes the four fringe nodes along, as they are its children. The next visible pass gets
        // a null node and builds the tree anew.
        delete old;
        return nullptr;
    }
    auto *body = static_cast<QSGGeometryNode *>(old);
    if (!body) {
        body = makeNode(QSGGeometry::defaultAttributes_Point2D(), new QSGFlatColorMaterial);
        // Apart, so that each fringe's bounds are its corner's: a text over the body then overlaps none of them.
        for (int corner = 0; corner < 4; ++corner)
            body->appendChildNode(
                makeNode(QSGGeometry::defaultAttributes_ColoredPoint2D(), new QSGVertexColorMaterial));
    }
    const qreal devicePixelRatio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // One device pixel in item units: 0.5 at a ratio of 2.
    const qreal fringe = 1 / devicePixelRatio;
    const qreal radius = std::clamp(mRadius, fringe, std::min(rect.width(), rect.height()) / 2);
    const int segments = segmentsFor(radius * devicePixelRatio);

    auto *material = static_cast<QSGFlatColorMaterial *>(body->material());
    if (material->color() != mColor) {
        material->setColor(mColor);
        body->markDirty(QSGNode::DirtyMaterial);
    }
    fillBody(*body->geometry(), rect, radius, fringe, segments);
    body->markDirty(QSGNode::DirtyGeometry);
    // Children are paired with corners by position, so this walk relies on exactly four having
    // been appended above.
    auto *child = body->firstChild();
    for (const auto &corner : cornersOf(rect, radius)) {
        auto *fringeNode = static_cast<QSGGeometryNode *>(child);
        // The fringe colour is stored in the vertices, not in the material, so a colour change
        // alone also needs this refill.
        fillFringe(*fringeNode->geometry(), corner, radius, fringe, segments, mColor);
        fringeNode->markDirty(QSGNode::DirtyGeometry);
        child = child->nextSibling();
    }
    return body;
}
