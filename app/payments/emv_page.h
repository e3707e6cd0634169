// The Payments "EMV" page: the ICC master key from the issuer master key (option A or B), the
// session key (EMV common or Mastercard, or from a typed R), the ARQC over the transaction data
// and the issuer's ARPC (method 1 or 2), each press showing its chain of keys and blocks. The
// card's ARQC is verified against the one computed, searched for over every option, session key
// method and padding, and computed by cryptogram version from the DE 55 data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/handler_table.h"
#include "app/page_description.h"
#include "app/page_entry.h"
#include "payments/emv_keys.h"
#include "platform/control_set.h"
#include "tools/secret_bytes.h"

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

  struct Chain;
  PressOutcome ShowChain(std::string (EmvPage::*steps)(Chain&) const);
  PressOutcome Arpc();
  PressOutcome VerifyArqc();
  PressOutcome FindArqc();
  PressOutcome Cvn();

  // Each step fills what it finds and returns "" or the message; nothing is written on the page.
  struct Account;
  std::string ReadAccount(Account& account) const;
  std::string AccountProblem(EmvProblem problem, const Account& account) const;
  std::string DeriveFromAccount(const Account& account, MasterKeyOption option,
                                SecretBytes& master_key, std::string& option_used) const;
  std::string ReadCheckedAccount(Account& account, MasterKeyOption option,
                                 std::string& option_used) const;
  std::string DeriveMasterKey(Chain& chain) const;
  std::string FindMasterKey(Chain& chain) const;
  std::string DeriveSessionKey(Chain& chain) const;
  std::string FindSessionKey(Chain& chain) const;

  std::string ComputeArqc(Chain& chain) const;
  std::string ReadCardArqc(std::vector<uint8_t>& card) const;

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
  vcl::TEdit& card_arqc_;
  vcl::TComboBox& cvn_;
  vcl::TMemo& tlv_;
  vcl::TEdit& option_used_;
  vcl::TEdit& diversification_data_;
  ChainField master_key_;
  ChainField session_key_;
  vcl::TMemo& cryptogram_data_;
  vcl::TMemo& padded_;
  ChainField arqc_;
  vcl::TEdit& arpc_;
  vcl::TEdit& verdict_;
  vcl::TEdit& tried_;
  vcl::TMemo& matches_;
  vcl::TMemo& iad_;
  PressRecord last_press_;  // the keys and ARQC the last press derived
};

PageDescription EmvPageDescription();

extern const PageEntry kEmvPage;

}  // namespace tobri
