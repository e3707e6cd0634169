// The Payments "DUKPT" page: the keys of one transaction of a Derived Unique Key Per Transaction
// device, TDES (ANSI X9.24-1:2009, 10-byte KSN) or AES (ANSI X9.24-3:2017, 12-byte KSN), derived
// from the BDK or from the device's initial key and shown as a chain with a check value beside
// each key; PIN blocks, data and MACs under them; the KSN's counter checked as a device uses it,
// and its parts shown as it is typed. An AES KSN of counter FFFFFFFF with key usage kek gives
// the update key.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/handler_table.h"
#include "app/page_description.h"
#include "app/page_entry.h"
#include "platform/control_set.h"

namespace tobri {

class DukptPage {
 public:
  explicit DukptPage(const vcl::ControlSet& controls);
  void Register(HandlerTable& handlers);

  enum class Press {
    kDerive,
    kEncryptPin,
    kDecryptPin,
    kEncryptData,
    kDecryptData,
    kMac,
    kCheckKsn
  };

 private:
  PressOutcome Derive();
  PressOutcome CryptPin(Press press);
  PressOutcome CryptData(Press press);
  PressOutcome Mac();
  PressOutcome CheckKsn();

  // Each step fills what it finds and returns "" or the message; nothing is written on the page.
  struct Typed;
  struct Found;
  std::string ReadTyped(Press press, Typed& typed) const;
  std::string FindChain(Press press, Typed& typed, Found& found) const;
  std::string PanField(std::vector<uint8_t>& field) const;

  // Writes what the press found (the form emptied the results before it ran); the press is done.
  PressOutcome Show(Press press, const Found& found);
  // The KSN's parts as it is typed: written while it reads as a KSN of either scheme, and kept
  // showing while the other inputs are edited.
  void ShowKsnParts();
  std::string Text(const char* name) const;
  void Write(const char* name, const std::string& text);

  const vcl::ControlSet& controls_;
  // The initial key the last press that found the chain wrote from the BDK, until the BDK or KSN
  // is edited: a copied command derives it again.
  std::string derived_initial_key_;
};

PageDescription DukptPageDescription();

extern const PageEntry kDukptPage;

}  // namespace tobri
