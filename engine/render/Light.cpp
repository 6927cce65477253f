/*
 * Keeps a light registered with the RenderSystem while enabled; without that service, both hooks
 * do nothing.
 */
#include "engine/render/Light.h"

#include "engine/object/Engine.h"
#include "engine/render/RenderSystem.h"

namespace pm {

void DirectionalLight::OnEnabled() {
    system_ = GetEngine().FindService<RenderSystem>();
    if (system_) system_->Add(this);
}

void DirectionalLight::OnDisabled() {
    if (system_) system_->Remove(this);
    system_ = nullptr;
}

}  // namespace pm
