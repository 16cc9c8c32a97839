#pragma once
#include <cstddef>
#include <iterator>
#include <span>
#include <vector>

#include "physics/Contact.h"

namespace physics {

class Body;

enum class InteractionEvent { Begin, Ongoing, End };
// Sensor when either shape is a sensor, else Collision.
enum class InteractionKind { Sensor, Collision };

// One present interaction of a body with another (all shapes of the two bodies together).
struct Interaction {
  Body* other = nullptr;  // valid while the two interact
  InteractionKind kind = InteractionKind::Collision;
  bool ignored = false;   // a pre-listener answered ignore
  std::vector<Contact> contacts;  // of the last step; normals point toward `other`
};

// Contacts read in place, turned on reading to point from the viewing body toward the other one.
class ContactView {
 public:
  class iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = Contact;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = Contact;
    iterator() = default;
    Contact operator*() const { return view_->operator[](i_); }
    iterator& operator++() { return ++i_, *this; }
    iterator operator++(int) { iterator old = *this; ++i_; return old; }
    bool operator==(const iterator& o) const { return i_ == o.i_; }

   private:
    friend class ContactView;
    iterator(const ContactView* view, std::size_t i) : view_(view), i_(i) {}
    const ContactView* view_ = nullptr;
    std::size_t i_ = 0;
  };

  ContactView() = default;
  ContactView(std::span<const Contact> contacts, bool flip) : contacts_(contacts), flip_(flip) {}
  std::size_t size() const { return contacts_.size(); }
  bool empty() const { return contacts_.empty(); }
  Contact operator[](std::size_t i) const {
    Contact c = contacts_[i];
    if (flip_) c.normal = -c.normal;
    return c;
  }
  iterator begin() const { return {this, 0}; }
  iterator end() const { return {this, contacts_.size()}; }

 private:
  std::span<const Contact> contacts_;
  bool flip_ = false;
};

// One present interaction as Body::forEachInteraction shows it: valid during the visit only.
struct InteractionView {
  Body* other = nullptr;
  InteractionKind kind = InteractionKind::Collision;
  bool ignored = false;
  ContactView contacts;  // of the last step; normals point toward `other`
};

}  // namespace physics
