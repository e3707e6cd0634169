// The Payments "EMV" page: the ICC master key from the issuer master key (option A or B), the
// session key (EMV common or Mastercard, or from a typed R), the ARQC over the transaction data
// and the issuer's ARPC (method 1 or 2), each press showing its chain of keys and blocks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/handler_table.h"
#include "app/page_description.h"
#include "app/page_entry.h"
#include "platform/control_set.h"

namespace tobri {

class EmvPage {
 public:
  EmvPage(const vcl::ControlSet& controls);
  void Register(HandlerTable& handlers);

 private:
  // A key field that is both typed and written: the ICC master key and the session key. A value
  // the page derived is derived again by the next press (so a changed ATC or PAN is not met by a
  // stale key); a value typed in is used as it stands.
  struct ChainField {
    vcl::TEdit& edit;
    std::string derived;  // the text the page last wrote there when it derived it
    bool Typed() const;
    void WriteDerived(const std::string& text);
    void ClearIfDerived();  // an earlier press's result goes; a typed key stays
  };

  PressOutcome MasterKey();
  PressOutcome SessionKey();
  PressOutcome Arqc();
  PressOutcome Arpc();

  // Each step fills what it finds and returns "" or the message; nothing is written on the page.
  struct Chain;
  std::string DeriveMasterKey(Chain& chain) const;
  std::string FindMasterKey(Chain& chain) const;
  std::string DeriveSessionKey(Chain& chain) const;
  std::string FindSessionKey(Chain& chain) const;

  std::string SessionKeyClash() const;

  PressOutcome Refuse(const Chain& chain, const std::string& message);
  static bool HasText(const ChainField& field);
  void Show(const Chain& chain);

  vcl::TEdit& imk_;
  vcl::TEdit& pan_;
  vcl::TEdit& psn_;
  vcl::TEdit& atc_;
  vcl::TEdit& un_;
  vcl::TEdit& diversification_;
  vcl::TEdit& arc_;
  vcl::TEdit& csu_;
  vcl::TComboBox& option_;
  vcl::TComboBox& method_;
  vcl::TComboBox& padding_;
  vcl::TComboBox& arpc_method_;
  vcl::TMemo& data_;
  vcl::TEdit& proprietary_;
  vcl::TEdit& option_used_;
  vcl::TEdit& diversification_data_;
  ChainField master_key_;
  ChainField session_key_;
  vcl::TMemo& padded_;
  ChainField arqc_;
  vcl::TEdit& arpc_;
  PressRecord last_press_;  // the keys and ARQC the last press derived
};

PageDescription EmvPageDescription();

extern const PageEntry kEmvPage;

}  // namespace tobri
