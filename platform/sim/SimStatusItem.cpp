#include "platform/sim/SimStatusItem.h"

#include "platform/sim/SimStatusBarService.h"

SimStatusItem::SimStatusItem(QString id, SimStatusBarService* service)
    : m_id(std::move(id))
    , m_service(service) {}

SimStatusItem::~SimStatusItem() {
    if (m_service)
        m_service->itemGone(this);
}

void SimStatusItem::setImage(const Image& image) {
    m_image = image;
    ++m_imageChanges;
}

void SimStatusItem::setAlternateImage(const Image& image) {
    m_alternate = image;
}

void SimStatusItem::setTitle(const QString& title, const QFont& font) {
    m_title = title;
    m_font = font;
    ++m_titleChanges;
}

void SimStatusItem::setHighlighted(bool highlighted) {
    m_highlighted = highlighted;
}
