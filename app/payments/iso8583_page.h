// The Payments "ISO 8583" page: messages decoded into their MTI, bitmaps and named data elements,
// encoded from their elements, and the MAC in field 64, 128 or 192 computed or verified, under a
// built-in layout (1987 or 1993) or a layout file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/handler_table.h"
#include "app/page_description.h"
#include "app/page_entry.h"
#include "iso8583/iso8583_message.h"
#include "iso8583/iso8583_spec.h"
#include "platform/control_set.h"

namespace tobri {

class Iso8583Page {
 public:
  Iso8583Page(const vcl::ControlSet& controls);
  void Register(HandlerTable& handlers);

 private:
  PressOutcome Decode();
  PressOutcome Encode();
  PressOutcome Mac();
  PressOutcome VerifyMac();
  // The layout the page reads: the layout file when one is named (which selects "Spec file"), or
  // the built-in chosen; `error` says why there is none.
  const Iso8583Spec* ChosenSpec(std::string& error);
  // The message as typed, in the chosen format.
  std::string ReadMessage(std::vector<uint8_t>& bytes) const;
  // The message's MAC data and the MAC the key gives over it, at least as long as the field.
  std::string ComputeMac(const Iso8583Spec& spec, Iso8583MacInput& input,
                         std::vector<uint8_t>& mac);

  vcl::TComboBox& spec_;
  vcl::TEdit& spec_file_;
  vcl::TComboBox& length_header_;
  vcl::TComboBox& format_;
  vcl::TComboBox& mask_;
  vcl::TMemo& message_;
  vcl::TEdit& header_;
  vcl::TEdit& mti_;
  vcl::TMemo& fields_;
  vcl::TMemo& decoded_;
  vcl::TEdit& bitmap_;
  vcl::TComboBox& algorithm_;
  vcl::TComboBox& cipher_;
  vcl::TComboBox& padding_;
  vcl::TEdit& key_;
  vcl::TEdit& mac_;
  vcl::TEdit& verdict_;
  vcl::TEdit& mac_data_;
  vcl::TEdit& message_with_mac_;
  // Each built-in layout, made once for the page, so that a batch of presses does not make it
  // again.
  std::array<Iso8583Spec, 5> builtins_;
  Iso8583Spec file_spec_;
};

PageDescription Iso8583PageDescription();

extern const PageEntry kIso8583Page;

}  // namespace tobri
