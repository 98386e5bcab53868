# The package's release: always libKilnNative's (the configure step checks
# it against the project's version).
__version__ = "1.0.0"
