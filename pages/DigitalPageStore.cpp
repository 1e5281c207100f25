/*
 * Each method hands the Digital page's request to the card driver's S/PDIF store, which is held by
 * reference. Values pass through unchanged and unchecked, so their ranges and meanings are the
 * store's.
 */
#include "pages/DigitalPageStore.h"

#include "driver/SpdifStore.h"

int CCardDigitalPageStore::InputMode() const { return store_.InputMode(); }
void CCardDigitalPageStore::SetInputMode(int mode) { store_.SetSpdifInputMode(mode); }
void CCardDigitalPageStore::QueryStatus() { store_.QuerySpdifStatus(); }
DWORD CCardDigitalPageStore::ReceiverStatus() const { return store_.ReceiverStatus(); }
int CCardDigitalPageStore::OutputSource() const { return store_.OutputSource(); }
void CCardDigitalPageStore::SetOutputSource(int source) { store_.SetSpdifOutputSource(source); }
int CCardDigitalPageStore::CopyBit() const { return store_.GetSpdifCopyBit(); }
void CCardDigitalPageStore::SetCopyPermission(int permitted) { store_.SetSpdifCopyPermission(permitted); }
// The copy bit can be changed only while the store reports the mix as its output source.
bool CCardDigitalPageStore::CopyBitChangeable() const { return store_.IsMixOutput(); }
int CCardDigitalPageStore::Preemphasis() const { return store_.Preemphasis(); }
void CCardDigitalPageStore::SetPreemphasis(int on) { store_.SetSpdifPreemphasis(on); }
