/*
 * Walks the text from one '<' to the next and builds a tree of byte offsets, without copying names
 * or content. Each piece of markup is classified by its opening characters and its end is found;
 * only start and end tags change the tree. Open elements wait on a stack, and an end tag must
 * match the top one, which then moves into its parent or becomes the root. For <a><b/></a>, a has
 * begin 0, contentBegin 3, contentEnd 7 and end 11. Names are views into the text.
 */
#include "engine/io/XmlOutline.h"

namespace engine {
namespace {

bool isNameEnd(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '/' || c == '>';
}

// The offset just after the '>' that closes the markup begun at `from`, skipping quoted
// attribute values and, for a document type, its bracketed internal subset; npos when none.
size_t markupEnd(std::string_view text, size_t from) {
    // The quote character that is open, or 0. Inside quotes, '>' and brackets are plain
    // characters, and only the same quote character ends the value.
    char quote = 0;
    int brackets = 0;
    for (size_t pos = from; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (quote) {
            quote = c == quote ? 0 : quote;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '[') {
            ++brackets;
        } else if (c == ']') {
            --brackets;
        } else if (c == '>' && brackets <= 0) {
            // In <!DOCTYPE a [<!ELEMENT a ANY>]> the first '>' is met with one bracket open and
            // passed over; the last one closes the markup.
            return pos + 1;
        }
    }
    return std::string_view::npos;
}

// The tag name that begins at `from` and ends at a blank, '/' or '>' before `end`.
std::string_view nameAt(std::string_view text, size_t from, size_t end) {
    size_t nameEnd = from;
    while (nameEnd < end && !isNameEnd(text[nameEnd])) {
        ++nameEnd;
    }
    return text.substr(from, nameEnd - from);
}

// The offset just after `terminator` found from `from`; npos when it is not there.
size_t after(std::string_view text, size_t from, std::string_view terminator) {
    const size_t at = text.find(terminator, from);
    return at == std::string_view::npos ? at : at + terminator.size();
}

}  // namespace

std::optional<XmlOutline::Element> XmlOutline::read(std::string_view text, std::string* problem) {
    const auto fail = [problem](size_t at, const std::string& what) -> std::optional<Element> {
        if (problem) {
            *problem = "at byte " + std::to_string(at) + ": " + what;
        }
        return std::nullopt;
    };
    // The open elements, outermost first; a finished one moves into its parent's children.
    std::vector<Element> open;
    std::optional<Element> root;
    // A whole element goes into the one open around it, or is the root.
    const auto finish = [&open, &root](Element element) {
        if (open.empty()) {
            root = std::move(element);
        } else {
            open.back().children.push_back(std::move(element));
        }
    };
    size_t pos = text.find('<');
    while (pos != std::string_view::npos) {
        const std::string_view rest = text.substr(pos);
        size_t next = std::string_view::npos;
        // The order matters: comments and CDATA sections also begin with "<!", and markupEnd would
        // end them at the first '>' in their content.
        if (rest.starts_with("<?")) {
            next = after(text, pos + 2, "?>");
        } else if (rest.starts_with("<!--")) {
            // The search starts past the opening characters, so that the dashes of "<!--" cannot
            // serve as part of the closing "-->".
            next = after(text, pos + 4, "-->");
        } else if (rest.starts_with("<![CDATA[")) {
            next = after(text, pos + 9, "]]>");
        } else if (rest.starts_with("<!")) {
            next = markupEnd(text, pos + 2);
        } else if (rest.starts_with("</")) {
            next = markupEnd(text, pos + 2);
            // Breaking out keeps pos at this markup, and the check after the loop reports that
            // offset.
            if (next == std::string_view::npos) {
                break;
            }
            const std::string_view name = nameAt(text, pos + 2, next);
            if (open.empty()) {
                return fail(pos, "an end tag </" + std::string(name) + "> with no element open");
            }
            if (open.back().name != name) {
                return fail(pos, "an end tag </" + std::string(name) + "> where <" +
                                     std::string(open.back().name) + "> is open");
            }
            // Taken off the stack before finish runs, because finish treats the top of the stack
            // as the parent.
            Element done = std::move(open.back());
            open.pop_back();
            done.contentEnd = pos;
            done.end = next;
            finish(std::move(done));
        } else {
            next = markupEnd(text, pos + 1);
            if (next == std::string_view::npos) {
                break;
            }
            Element element;
            element.name = nameAt(text, pos + 1, next);
            element.begin = pos;
            element.contentBegin = next;
            if (element.name.empty()) {
                return fail(pos, "a tag without a name");
            }
            if (root) {
                return fail(pos, "a second root element");
            }
            // next - 2 is the character before the '>'. For <b/> at offset 3, next is 7 and
            // text[5] is the '/', so the element is whole at once and its content is empty at
            // offset 7.
            if (text[next - 2] == '/') {
                element.contentEnd = element.end = next;
                // The limit on open elements also bounds the recursion that destroying the nested
                // children takes.
                finish(std::move(element));
            } else if (open.size() == kMaxDepth) {
                return fail(pos, "nesting deeper than " + std::to_string(kMaxDepth) + " elements");
            } else {
                open.push_back(std::move(element));
            }
        }
        if (next == std::string_view::npos) {
            break;
        }
        pos = text.find('<', next);
    }
    // The loop ends with pos at npos when the markup runs out, and with a real offset only after a
    // break.
    if (pos != std::string_view::npos) {
        return fail(pos, "markup that is never closed");
    }
    if (!open.empty()) {
        std::string unclosed = "<";
        unclosed += open.back().name;
        unclosed += "> is never closed";
        return fail(text.size(), unclosed);
    }
    if (!root) {
        return fail(0, "no root element");
    }
    return root;
}

}  // namespace engine
