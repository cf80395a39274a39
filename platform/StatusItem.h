#pragma once
// One item in the desktop's status area: an icon with an optional title beside it. Activation (a
// click, or the host's menu request) is reported with the position the host gave, so the caller
// can open its own popup there.

#include <QFont>
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QString>

class StatusItem : public QObject {
    Q_OBJECT
public:
    struct Image {
        QImage image; // carries its device pixel ratio
        // A template image is drawn in the host's foreground colour; only its alpha counts.
        bool isTemplate = false;
        bool isNull() const { return image.isNull(); }
    };

    using QObject::QObject;
    ~StatusItem() override = default;

    virtual void setImage(const Image& image) = 0;
    // Shown while the item is highlighted (its popup is open).
    virtual void setAlternateImage(const Image& image) = 0;
    virtual void setTitle(const QString& title, const QFont& font) = 0;
    virtual void setHighlighted(bool highlighted) = 0;

signals:
    // `position` is in global screen coordinates; null when the host gave none.
    void activated(QPoint position);
};
