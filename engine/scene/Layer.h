#pragma once
// A full-screen container for one screen's nodes and input. Positioned by its
// lower-left corner; content size = the visible design size.

#include "engine/scene/Node.h"

namespace zv {

class Layer : public Node {
public:
    ZV_MADE_BY_FACTORY;

    static Layer* create();
    bool init() override;
    const char* getTypeName() const override { return "Layer"; }

protected:
    Layer();
};

}  // namespace zv
