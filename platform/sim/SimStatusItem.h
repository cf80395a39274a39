#pragma once
// A status item that only remembers what it was given; tests activate it by hand.

#include "platform/StatusItem.h"

class SimStatusBarService;

class SimStatusItem : public StatusItem {
    Q_OBJECT
public:
    SimStatusItem(QString id, SimStatusBarService* service);
    ~SimStatusItem() override;

    void setImage(const Image& image) override;
    void setAlternateImage(const Image& image) override;
    void setTitle(const QString& title, const QFont& font) override;
    void setHighlighted(bool highlighted) override;
    void setToolTip(const QString& text) override { m_toolTip = text; }

    QString id() const { return m_id; }
    const Image& image() const { return m_image; }
    const Image& alternateImage() const { return m_alternate; }
    QString title() const { return m_title; }
    QFont font() const { return m_font; }
    bool isHighlighted() const { return m_highlighted; }
    QString toolTip() const { return m_toolTip; }
    int imageChanges() const { return m_imageChanges; }
    int titleChanges() const { return m_titleChanges; }

    void activate(QPoint position = {}) { emit activated(position); }
    void activateSecondary(QPoint position = {}) { emit secondaryActivated(position); }
    void requestContextMenu(QPoint position = {}) { emit contextMenuRequested(position); }

private:
    friend class SimStatusBarService;
    QString m_id;
    SimStatusBarService* m_service;
    Image m_image;
    Image m_alternate;
    QString m_title;
    QString m_toolTip;
    QFont m_font;
    bool m_highlighted = false;
    int m_imageChanges = 0;
    int m_titleChanges = 0;
};
