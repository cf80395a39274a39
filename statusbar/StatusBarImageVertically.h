#pragma once
// The upright battery icon: ten frames, the fill growing from the bottom by one point a frame.

#include "statusbar/StatusBarImageController.h"

class StatusBarImageVertically : public StatusBarImageController {
public:
    using StatusBarImageController::StatusBarImageController;

    std::optional<StatusItem::Image> renderImage(int frame, bool bolt,
                                                 std::optional<QColor> color) const override;

private:
    static void drawStatusImageLightVertical(QPainter& painter);
};
