#pragma once
// The armory look service: its Look record is handed to the renderer's police_look.
#include "engine/core/json.h"

namespace zk {

class LookService {
public:
    virtual ~LookService() = default;
    virtual const engine::Json& data() const = 0;
};

}  // namespace zk
