#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

// Header-only so that the engine core, which the rest of this module builds on, can read with it too.

namespace engine::json {

// The deepest nesting of arrays and objects a document may have (the top-level array or object is
// level 1). Deeper documents are refused, so nothing that walks a parsed tree can run out of stack.
inline constexpr int MaxDepth = 256;

namespace detail {

// Where the text first opens a level deeper than MaxDepth, or npos. Brackets inside strings do not
// count; the parser finds any other fault.
inline std::size_t TooDeepAt(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > MaxDepth) {
                return i;
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return std::string_view::npos;
}

static_assert(!JSON_DIAGNOSTICS,
              "the ordered tree builder keeps no parent links; build without JSON_DIAGNOSTICS");

// Builds an ordered tree from the library's parse events; time and memory linear in the document.
// The library's own ordered parse looks every name up in all earlier members (N^2/2 comparisons for
// one object of N members) and, since an ordered member's name is const, copies whole subtrees each
// time an object's member list grows. Here an open object's members wait in a list of their own,
// looked up by a hash index once there are more than a few, and are moved into the object, its
// size known, when it closes. The tree is the library's member for member: members in the order
// they first appear; a repeated name keeps its first place and takes the value it was given last.
class OrderedTreeBuilder {
public:
    using Tree = nlohmann::ordered_json;

    explicit OrderedTreeBuilder(Tree& root) : _root(root) {}

    bool null() {
        Add(nullptr);
        return true;
    }
    bool boolean(bool value) {
        Add(value);
        return true;
    }
    bool number_integer(Tree::number_integer_t value) {
        Add(value);
        return true;
    }
    bool number_unsigned(Tree::number_unsigned_t value) {
        Add(value);
        return true;
    }
    bool number_float(Tree::number_float_t value, const Tree::string_t& /*text*/) {
        Add(value);
        return true;
    }
    bool string(Tree::string_t& value) {
        Add(std::move(value));
        return true;
    }
    bool binary(Tree::binary_t& value) {
        Add(std::move(value));
        return true;
    }

    bool start_object(std::size_t /*count*/) {
        Open(Add(Tree::value_t::object));
        return true;
    }
    bool key(Tree::string_t& name) {
        Frame& frame = _frames[_open - 1];
        if (frame.Index.empty() && frame.Members.size() >= IndexFrom) {
            Rebuild(frame, 4 * IndexFrom);
        }
        const std::size_t hash = std::hash<std::string_view>{}(name);
        if (Member* found = Find(frame, name, hash)) {
            _member = &found->second;
            return true;
        }
        if (!frame.Index.empty()) {
            Insert(frame, hash, frame.Members.size());
        }
        frame.Members.emplace_back(std::move(name), nullptr);
        _member = &frame.Members.back().second;
        return true;
    }
    bool end_object() {
        Frame& frame = _frames[--_open];
        auto& object = frame.Value->get_ref<Tree::object_t&>();
        object.reserve(frame.Members.size());
        for (Member& member : frame.Members) {
            object.emplace_back(std::move(member.first), std::move(member.second));
        }
        frame.Members.clear();
        frame.Index.clear();
        return true;
    }
    bool start_array(std::size_t /*count*/) {
        Open(Add(Tree::value_t::array));
        return true;
    }
    bool end_array() {
        --_open;
        return true;
    }

    template <class Exception>
    bool parse_error(std::size_t /*position*/, const std::string& /*token*/, const Exception& error) {
        _error = error.what();
        return false;
    }

    const std::string& Error() const { return _error; }

private:
    using Member = std::pair<std::string, Tree>;

    struct Slot {
        std::size_t Hash = 0;
        std::size_t Member = Empty; // position in Members
    };
    static constexpr std::size_t Empty = static_cast<std::size_t>(-1);
    // Shorter objects are searched member by member.
    static constexpr std::size_t IndexFrom = 8;

    // An open array or object; frames are kept for reuse by the next value at the same depth.
    struct Frame {
        Tree* Value = nullptr;
        std::vector<Member> Members; // an object's members until it closes; names are not const here
        std::vector<Slot> Index;     // open addressing over Members, at most half full
    };

    template <class V> Tree* Add(V&& value) {
        if (_open == 0) {
            _root = Tree(std::forward<V>(value));
            return &_root;
        }
        Frame& frame = _frames[_open - 1];
        if (frame.Value->is_array()) {
            auto& array = frame.Value->get_ref<Tree::array_t&>();
            array.emplace_back(std::forward<V>(value));
            return &array.back();
        }
        *_member = Tree(std::forward<V>(value));
        return _member;
    }

    void Open(Tree* value) {
        if (_open == _frames.size()) {
            _frames.emplace_back();
        }
        _frames[_open++].Value = value;
    }

    static Member* Find(Frame& frame, std::string_view name, std::size_t hash) {
        if (frame.Index.empty()) {
            for (Member& member : frame.Members) {
                if (member.first == name) {
                    return &member;
                }
            }
            return nullptr;
        }
        const std::size_t mask = frame.Index.size() - 1;
        for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
            const Slot& slot = frame.Index[at];
            if (slot.Member == Empty) {
                return nullptr;
            }
            if (slot.Hash == hash && frame.Members[slot.Member].first == name) {
                return &frame.Members[slot.Member];
            }
        }
    }

    static void Insert(Frame& frame, std::size_t hash, std::size_t member) {
        if (2 * (member + 1) > frame.Index.size()) {
            Rebuild(frame, 2 * frame.Index.size());
        }
        Place(frame.Index, Slot{hash, member});
    }

    static void Place(std::vector<Slot>& index, Slot slot) {
        const std::size_t mask = index.size() - 1;
        std::size_t at = slot.Hash & mask;
        while (index[at].Member != Empty) {
            at = (at + 1) & mask;
        }
        index[at] = slot;
    }

    // Indexes the members so far in a table of `size` slots (a power of two).
    static void Rebuild(Frame& frame, std::size_t size) {
        std::vector<Slot> old = std::move(frame.Index);
        frame.Index.assign(size, Slot{});
        if (old.empty()) {
            for (std::size_t i = 0; i < frame.Members.size(); ++i) {
                Place(frame.Index, Slot{std::hash<std::string_view>{}(frame.Members[i].first), i});
            }
            return;
        }
        for (const Slot& slot : old) {
            if (slot.Member != Empty) {
                Place(frame.Index, slot);
            }
        }
    }

    Tree& _root;
    std::vector<Frame> _frames;
    std::size_t _open = 0;
    Tree* _member = nullptr; // the value of the member whose name was read last
    std::string _error;
};

} // namespace detail

// Parses a whole JSON text into an ordered tree, in time linear in its length; the same tree, and for
// bad text the same message, as nlohmann::ordered_json::parse gives (see OrderedTreeBuilder), except
// that a text nested deeper than MaxDepth is refused first. The text is taken as it is
// (engine::json::Parse decodes it first). Returns false with the reason in `error` when the text is
// not JSON.
inline bool ParseOrdered(std::string_view text, nlohmann::ordered_json& tree, std::string& error) {
    tree = nlohmann::ordered_json();
    if (std::size_t at = detail::TooDeepAt(text); at != std::string_view::npos) {
        error = "the document is nested deeper than " + std::to_string(MaxDepth) + " levels (at byte " +
                std::to_string(at) + ")";
        return false;
    }
    detail::OrderedTreeBuilder builder(tree);
    if (!nlohmann::ordered_json::sax_parse(text, &builder)) {
        error = builder.Error();
        tree = nlohmann::ordered_json();
        return false;
    }
    return true;
}

} // namespace engine::json
