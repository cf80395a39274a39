#pragma once
// A label in the quieter colour of titles and captions, taken from the palette so that it stays
// readable (at least 4.5:1 against the window) in a light and in a dark palette alike.

#include <QLabel>

class SecondaryLabel : public QLabel {
    Q_OBJECT
public:
    explicit SecondaryLabel(const QString& text = {}, QWidget* parent = nullptr);

    // The window text mixed towards the window colour, as far as the contrast allows.
    static QColor secondaryColor(const QPalette& palette);
    // WCAG contrast ratio of two opaque colours, 1 to 21.
    static double contrast(const QColor& a, const QColor& b);

protected:
    void changeEvent(QEvent* event) override;

private:
    void follow();
    bool m_following = false;
};
