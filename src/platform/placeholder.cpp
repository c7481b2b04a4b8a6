// The platform helpers add their adapters here.
