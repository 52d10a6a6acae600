# mazewalk -- `make test` builds and tests every configuration; `make run` starts the walk.
PRESETS := headless headless-640 headless-asan sdl sdl-640 fuzz
JOBS ?= $(shell nproc)

.PHONY: test run deps bench dist clean $(addprefix test-,$(PRESETS))

deps:
	@tools/install-deps

test: deps
	@set -e; for p in $(PRESETS); do $(MAKE) --no-print-directory test-$$p; done
	@echo "make test: all configurations passed"

# One configuration: make test-headless, make test-sdl-640, ...
$(addprefix test-,$(PRESETS)): test-%:
	@echo "=== $* ==="
	cmake --preset $* >/dev/null
	cmake --build --preset $* -j $(JOBS)
	ctest --preset $* -j $(JOBS)

run: deps
	@tools/run-walk $(PICTURE)

bench: deps
	cmake --preset headless >/dev/null
	cmake --build --preset headless -j $(JOBS)
	build/headless/bench/view/bench-view
	build/headless/bench/gif/bench-gif

# The Windows builds in one zip: a folder per configuration with the program, the default
# picture and a text on running it.
dist: deps
	@JOBS=$(JOBS) tools/make-dist build/mazewalk-windows.zip

clean:
	rm -rf build
