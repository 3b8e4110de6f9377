// Keeps the library non-empty before the first stand-in lands.
namespace services {
int ServicesAnchor() { return 0; }
}  // namespace services
