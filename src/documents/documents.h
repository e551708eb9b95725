#pragma once
// Every document class, for the code that holds or walks the window's lists.

#include "documents/cert.h"
#include "documents/crl.h"
#include "documents/csr.h"
#include "documents/ctl.h"
#include "documents/pk.h"
#include "documents/pub_key.h"
#include "documents/sign.h"
#include "documents/structure.h"
