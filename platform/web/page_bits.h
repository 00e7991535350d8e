#pragma once
// The numbers the page and the program both know (page_bits.def), as
// constants: page_key_action_swallow, page_modifier_shift, page_rest_prompt...

namespace anglestep {

#define PAGE_BIT(group, name, value) inline constexpr int page_##group##_##name = value;
#include "platform/web/page_bits.def"
#undef PAGE_BIT

}  // namespace anglestep
