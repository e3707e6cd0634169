// DUKPT of either scheme through one entry: the chain of keys of a KSN's transaction, derived from
// the BDK or from the device's initial key by TDES DUKPT (ANSI X9.24-1:2009) or AES DUKPT (ANSI
// X9.24-3:2017) as the KSN's length picked, each key held with its type in a buffer that wipes
// itself, and the check value shown beside each.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "payments/dukpt_aes.h"
#include "payments/dukpt_check.h"
#include "payments/dukpt_ksn.h"
#include "tools/secret_bytes.h"

namespace tobri {

// One key of a chain and its type, as X9.24-3 numbers the types: every TDES DUKPT key is two-key
// TDES; an AES DUKPT chain's initial and transaction keys are AES keys as long as the BDK, its
// working key of the type asked for.
struct DukptKey {
  DukptAesKeyType type = DukptAesKeyType::kTdes2;
  SecretBytes bytes;
};

struct DukptKeyChain {
  DukptScheme scheme = DukptScheme::kTdes;
  DukptKey initial_key;
  DukptKey transaction_key;
  // TDES: one per DukptTdesKeyUse, in its order (PIN, MAC request, MAC response, data request,
  // data response). AES: the one of the usage and type asked for, which for the key encryption
  // key usage and counter FFFFFFFF is the update key.
  std::vector<DukptKey> working_keys;
};

// Where a chain starts, and what AES DUKPT's working key is for.
struct DukptKeySource {
  bool from_bdk = false;
  std::span<const uint8_t> key;  // the BDK, or the initial key the device was loaded with
  DukptAesKeyUsage usage = DukptAesKeyUsage::kPinEncryption;  // AES only
  DukptAesKeyType type = DukptAesKeyType::kAes128;            // AES only
};

// The chain of the transaction of a KSN read with ReadDukptKsn, in its scheme. Refuses what the
// scheme's DeriveKeys functions refuse (and a KSN not read, as of the wrong length); chain
// untouched then.
DukptCheck DeriveDukptKeys(const DukptKsn& ksn, const DukptKeySource& source, DukptKeyChain& chain);

// The check value shown beside a key (KeyCheckValue): 3 bytes of a zero block under TDES, 5 bytes
// of the CMAC under AES.
std::vector<uint8_t> DukptKeyCheckValue(const DukptKey& key);

// Whether a key of this type is a TDES key (two- or three-key).
bool IsDukptTdesKeyType(DukptAesKeyType type);

}  // namespace tobri
