/*
 * Mixes a palette's text colour towards its window colour as far as a contrast limit allows, and
 * keeps the label's own palette on the result. Palette and parent changes arrive in changeEvent,
 * which has follow work the colour out again. Setting the label's palette is itself a palette
 * change, so m_following stops that from starting another round.
 */
#include "statusbar/SecondaryLabel.h"

#include <QEvent>
#include <QPalette>
#include <cmath>

namespace {
double luminance(const QColor& c) {
    const auto channel = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

QColor mix(const QColor& a, const QColor& b, double share) {
    return QColor::fromRgbF(float(a.redF() * share + b.redF() * (1 - share)),
                            float(a.greenF() * share + b.greenF() * (1 - share)),
                            float(a.blueF() * share + b.blueF() * (1 - share)));
}
} // namespace

SecondaryLabel::SecondaryLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent) {
    follow();
}

double SecondaryLabel::contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor SecondaryLabel::secondaryColor(const QPalette& palette) {
    const QColor text = palette.color(QPalette::Active, QPalette::WindowText);
    const QColor window = palette.color(QPalette::Active, QPalette::Window);
    // Two thirds of the way to the text colour reads as secondary on common palettes; more where
    // that would fall below 4.5:1 (with some margin for the panels' own backgrounds).
    for (double share = 0.66; share < 1.0; share += 0.04) {
        // Black on white passes at once: a share of 0.66 gives a dark grey at about 7.2:1.
        const QColor candidate = mix(text, window, share);
        if (contrast(candidate, window) >= 5.0)
            return candidate;
    }
    // No mix up to a share of 0.98 reached 5:1, so the unmixed text colour has to do.
    return text;
}

void SecondaryLabel::follow() {
    if (m_following)
        return;
    m_following = true;
    // Start from the parent's palette: the label's own already holds a mixed colour, which would
    // fade further on each pass.
    const QPalette inherited = parentWidget() ? parentWidget()->palette() : QPalette();
    QPalette own = palette();
    own.setColor(QPalette::WindowText, secondaryColor(inherited));
    setPalette(own);
    m_following = false;
}

void SecondaryLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange)
        follow();
}
