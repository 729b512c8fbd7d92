#pragma once
// The root of a screen. Positioned by its lower-left corner; its content size is
// the visible design size; it scales about its centre.

#include "engine/scene/Node.h"

namespace zv {

class Scene : public Node {
public:
    ZV_MADE_BY_FACTORY;

    static Scene* create();
    bool init() override;
    const char* getTypeName() const override { return "Scene"; }

protected:
    Scene();
};

}  // namespace zv
