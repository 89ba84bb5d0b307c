#pragma once

/// Makes the host show new documents beside the current one: re-reads the owner of the
/// current document.
void RefreshDocumentOwner();
