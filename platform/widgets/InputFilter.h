#pragma once
// The character rules of the input field's content types (see InputContentType.h).
#include "platform/widgets/InputContentType.h"

#include <string_view>

namespace platform {

class InputFilter {
public:
    /// The character to insert at `pos` of `text` (code points), possibly with its case
    /// changed, or 0 when the content type refuses it. A line break only when `multiLine`.
    static char32_t Validate(InputContentType type, std::u32string_view text, size_t pos,
                             char32_t ch, bool multiLine = false);
    static bool IsMasked(InputContentType type) {
        return type == InputContentType::Password || type == InputContentType::Pin;
    }
    static constexpr char32_t MASK = U'*';
};

}  // namespace platform
