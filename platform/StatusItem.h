#pragma once
// One item in the desktop's status area: an icon with an optional title beside it and a tooltip.
// Clicks are reported with the position the host gave, so the caller can open its own popup or
// menu there: the primary click, the secondary (middle) click and the context-menu request.

#include <QFont>
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>

class StatusItem : public QObject {
    Q_OBJECT
public:
    struct Image {
        QImage image; // carries its device pixel ratio
        // A template image is drawn in the host's foreground colour; only its alpha counts.
        bool isTemplate = false;
        // Draws the same picture again at another pixel ratio, so that hosts asking for several
        // icon sizes get each drawn at its size; unset: `image` is scaled.
        std::function<QImage(qreal devicePixelRatio)> render;
        bool isNull() const { return image.isNull(); }
    };

    using QObject::QObject;
    ~StatusItem() override = default;

    virtual void setImage(const Image& image) = 0;
    // Shown while the item is highlighted (its popup is open).
    virtual void setAlternateImage(const Image& image) = 0;
    virtual void setTitle(const QString& title, const QFont& font) = 0;
    virtual void setHighlighted(bool highlighted) = 0;
    // What the item stands for, in words: shown when the pointer rests on it.
    virtual void setToolTip(const QString& text) = 0;

signals:
    // `position` is in global screen coordinates; null when the host gave none.
    void activated(QPoint position);
    void secondaryActivated(QPoint position);
    void contextMenuRequested(QPoint position);
};
