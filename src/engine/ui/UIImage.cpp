#include "engine/ui/UIImage.h"

#include <cmath>

namespace engine {

namespace {

// Keeps the part of a convex polygon where a*x + b*y + c >= 0.
void ClipHalfPlane(const std::vector<Vec2>& in, std::vector<Vec2>& out, float a, float b, float c) {
    out.clear();
    size_t n = in.size();
    for (size_t i = 0; i < n; ++i) {
        Vec2 p = in[i], q = in[(i + 1) % n];
        float fp = a * p.x + b * p.y + c, fq = a * q.x + b * q.y + c;
        if (fp >= 0) out.push_back(p);
        if ((fp >= 0) != (fq >= 0)) {
            float t = fp / (fp - fq);
            out.push_back(Lerp(p, q, t));
        }
    }
}

// A cut next to an outline point leaves an edge a fraction of a pixel long beside a sharp corner;
// the soft edge of such a corner blends a few pixels twice, bright specks on translucent fills.
void DropShortEdges(std::vector<Vec2>& pts, float minLength) {
    float min2 = minLength * minLength;
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i)
        if (k == 0 || (pts[i] - pts[k - 1]).SqrLength() >= min2) pts[k++] = pts[i];
    while (k > 1 && (pts[k - 1] - pts[0]).SqrLength() < min2) --k;
    pts.resize(k);
}

float AxisScale(const Affine& m, bool yAxis) {
    return yAxis ? std::sqrt(m.c * m.c + m.d * m.d) : std::sqrt(m.a * m.a + m.b * m.b);
}

// A box of the given aspect (w / h) fitted inside r, centred.
Rect Fit(Rect r, float aspect) {
    if (aspect <= 0) return r;
    float w = r.w, h = r.w / aspect;
    if (h > r.h) {
        h = r.h;
        w = r.h * aspect;
    }
    return Rect::Centered(r.center(), {w, h});
}

} // namespace

UIImage* UIImage::Create(Transform* parent, std::string name, Anchor anchor, Vec2 position, Vec2 sz,
                         Color c) {
    World* w = parent ? parent->gameObject()->world() : World::current();
    if (!w) return nullptr;
    GameObject* go = w->CreateObject(std::move(name), parent);
    go->AddComponent<RectTransform>()->Place(anchor, position, sz);
    auto* img = go->AddComponent<UIImage>();
    img->color = c;
    return img;
}

void UIImage::BuildOutline(Rect r, const Affine& toScreen) {
    outline_.clear();
    float sx = AxisScale(toScreen, false), sy = AxisScale(toScreen, true);
    if (shape == ImageShape::Ellipse) {
        Vec2 c = r.center();
        int n = std::max(12, shapes::ArcSegments(std::max(r.w * sx, r.h * sy) * 0.5f, 2 * kPi));
        for (int i = 0; i < n; ++i) {
            float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
            outline_.push_back({c.x + std::cos(a) * r.w * 0.5f, c.y + std::sin(a) * r.h * 0.5f});
        }
        return;
    }
    float rad = std::clamp(cornerRadius, 0.0f, std::min(r.w, r.h) * 0.5f);
    if (rad <= 0) {
        outline_.push_back(r.min());
        outline_.push_back({r.x + r.w, r.y});
        outline_.push_back(r.max());
        outline_.push_back({r.x, r.y + r.h});
        return;
    }
    int seg = std::max(2, shapes::ArcSegments(rad * std::max(sx, sy), kPi / 2));
    const Vec2 centres[4] = {{r.x + r.w - rad, r.y + rad},
                             {r.x + r.w - rad, r.y + r.h - rad},
                             {r.x + rad, r.y + r.h - rad},
                             {r.x + rad, r.y + rad}};
    for (int k = 0; k < 4; ++k) {
        float start = -kPi / 2 + static_cast<float>(k) * kPi / 2; // counter-clockwise from the bottom right
        for (int i = 0; i <= seg; ++i) {
            float a = start + (kPi / 2) * static_cast<float>(i) / static_cast<float>(seg);
            outline_.push_back({centres[k].x + std::cos(a) * rad, centres[k].y + std::sin(a) * rad});
        }
    }
}

void UIImage::Draw(UiDrawContext& ctx) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    if (r.w <= 0 || r.h <= 0) return;
    Color c = DrawColor(ctx);
    float amount = type == ImageType::Filled ? Clamp01(fillAmount) : 1.0f;
    if (amount <= 0 || c.a <= 0) return;
    Renderer& R = ctx.renderer;

    switch (shape) {
    case ImageShape::Texture: {
        if (!texture) return;
        int tw = 0, th = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
        Rect dst = preserveAspect && th > 0 ? Fit(r, static_cast<float>(tw) / static_cast<float>(th)) : r;
        // Local y is up, the image's v runs down: give the quad's low-y edge the image's bottom.
        Rect src{uv.x, uv.y + uv.h, uv.w, -uv.h};
        if (amount < 1 && fillMethod == FillMethod::Horizontal) {
            if (fillOrigin == FillOrigin::Right) {
                dst.x += dst.w * (1 - amount);
                src.x += src.w * (1 - amount);
            }
            dst.w *= amount;
            src.w *= amount;
        } else if (amount < 1 && fillMethod == FillMethod::Vertical) {
            if (fillOrigin == FillOrigin::Top) {
                dst.y += dst.h * (1 - amount);
                src.y += src.h * (1 - amount);
            }
            dst.h *= amount;
            src.h *= amount;
        }
        R.TexturedQuad(texture, dst, c, src);
        return;
    }
    case ImageShape::Shapes: {
        if (amount < 1 && fillMethod != FillMethod::Radial360) {
            // Vector parts are cut by a clip rectangle, exact while the element is not rotated.
            Rect part = r;
            if (fillMethod == FillMethod::Horizontal) {
                if (fillOrigin == FillOrigin::Right) part.x += r.w * (1 - amount);
                part.w *= amount;
            } else {
                if (fillOrigin == FillOrigin::Top) part.y += r.h * (1 - amount);
                part.h *= amount;
            }
            const Affine& m = ctx.toScreen;
            Vec2 a = m.Apply(part.min()), b = m.Apply(part.max());
            SDL_Rect px{static_cast<int>(std::floor(std::min(a.x, b.x))),
                        static_cast<int>(std::floor(std::min(a.y, b.y))), 0, 0};
            px.w = static_cast<int>(std::ceil(std::max(a.x, b.x))) - px.x;
            px.h = static_cast<int>(std::ceil(std::max(a.y, b.y))) - px.y;
            R.PushClipRect(px);
            DrawParts(ctx, r, c);
            R.PopClipRect();
        } else {
            DrawParts(ctx, r, c);
        }
        return;
    }
    case ImageShape::RoundedRect:
    case ImageShape::Ellipse:
        if (amount >= 1) {
            DrawOutlineShape(ctx, r, c);
        } else {
            DrawPartial(ctx, r, c, amount);
        }
        if (borderWidth > 0 && borderColor.a > 0) {
            float half = std::min(borderWidth * 0.5f, std::min(r.w, r.h) * 0.25f);
            Rect inner{r.x + half, r.y + half, r.w - 2 * half, r.h - 2 * half};
            float keep = cornerRadius;
            cornerRadius = std::max(0.0f, cornerRadius - half);
            BuildOutline(inner, ctx.toScreen);
            cornerRadius = keep;
            Color bc{borderColor.r * tint().r, borderColor.g * tint().g, borderColor.b * tint().b,
                     borderColor.a * tint().a * ctx.alpha};
            R.SetTransform(ctx.toScreen);
            R.Polyline(outline_, half * 2, bc, true);
        }
        return;
    }
}

void UIImage::DrawOutlineShape(UiDrawContext& ctx, Rect r, Color c) {
    Renderer& R = ctx.renderer;
    if (shape == ImageShape::Ellipse) {
        // A unit circle stretched over the rect: the renderer feathers it in screen pixels.
        Vec2 ctr = r.center();
        R.SetTransform(ctx.toScreen * Affine{r.w * 0.5f, 0, 0, r.h * 0.5f, ctr.x, ctr.y});
        R.Circle({0, 0}, 1, c);
        R.SetTransform(ctx.toScreen);
        return;
    }
    R.RoundedRect(r, std::clamp(cornerRadius, 0.0f, std::min(r.w, r.h) * 0.5f), c);
}

void UIImage::DrawPartial(UiDrawContext& ctx, Rect r, Color c, float amount) {
    Renderer& R = ctx.renderer;
    BuildOutline(r, ctx.toScreen);
    const float halfPixel =
        0.5f / std::max(1e-3f, std::max(AxisScale(ctx.toScreen, false), AxisScale(ctx.toScreen, true)));
    auto fill = [&](std::vector<Vec2>& pts) {
        DropShortEdges(pts, halfPixel);
        if (pts.size() >= 3) R.Polygon(pts, c);
    };
    switch (fillMethod) {
    case FillMethod::Horizontal:
        if (fillOrigin == FillOrigin::Right)
            ClipHalfPlane(outline_, clipped_, 1, 0, -(r.x + r.w * (1 - amount)));
        else
            ClipHalfPlane(outline_, clipped_, -1, 0, r.x + r.w * amount);
        fill(clipped_);
        return;
    case FillMethod::Vertical:
        if (fillOrigin == FillOrigin::Top)
            ClipHalfPlane(outline_, clipped_, 0, 1, -(r.y + r.h * (1 - amount)));
        else
            ClipHalfPlane(outline_, clipped_, 0, -1, r.y + r.h * amount);
        fill(clipped_);
        return;
    case FillMethod::Radial360: {
        // Clockwise from the top, in at most two convex pieces: the right half first, then the rest.
        Vec2 ctr = r.center();
        float sweep = amount * 2 * kPi;
        // Points clockwise of the direction at angle t (from the top) satisfy
        // -cross(u, p - ctr) >= 0 with u = (sin t, cos t).
        auto clockwiseOf = [&](const std::vector<Vec2>& in, std::vector<Vec2>& out, float t, float slack) {
            float ux = std::sin(t), uy = std::cos(t);
            // -(ux * (y - cy) - uy * (x - cx)) >= -slack
            ClipHalfPlane(in, out, uy, -ux, -(uy * ctr.x - ux * ctr.y) + slack);
        };
        auto counterClockwiseOf = [&](const std::vector<Vec2>& in, std::vector<Vec2>& out, float t) {
            float ux = std::sin(t), uy = std::cos(t);
            ClipHalfPlane(in, out, -uy, ux, uy * ctr.x - ux * ctr.y);
        };
        if (sweep <= kPi) {
            clockwiseOf(outline_, tmp_, 0, 0);
            counterClockwiseOf(tmp_, clipped_, sweep);
            fill(clipped_);
            return;
        }
        // An opaque right half reaches a pixel past the seam so the join leaves no faint line;
        // translucent fills cannot overlap without a darker stripe, so they meet edge to edge.
        float slack = c.a >= 0.999f ? 0.75f / std::max(1e-3f, AxisScale(ctx.toScreen, false)) : 0.0f;
        clockwiseOf(outline_, clipped_, 0, slack);
        fill(clipped_);
        clockwiseOf(outline_, tmp_, kPi, 0);
        counterClockwiseOf(tmp_, clipped_, sweep);
        fill(clipped_);
        return;
    }
    }
}

void UIImage::DrawParts(UiDrawContext& ctx, Rect r, Color c) {
    Renderer& R = ctx.renderer;
    Rect box = preserveAspect ? Fit(r, 1) : r;
    Vec2 ctr = box.center();
    R.SetTransform(ctx.toScreen * Affine{box.w, 0, 0, box.h, ctr.x, ctr.y});
    for (const ShapePart& p : shapes) {
        Color pc{c.r * p.color.r, c.g * p.color.g, c.b * p.color.b, c.a * p.color.a};
        DrawShape(R, p.shape, pc);
    }
    R.SetTransform(ctx.toScreen);
}

} // namespace engine
