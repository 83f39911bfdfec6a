# Convenience targets; ./dev does the work.
.PHONY: play test test-asan bench deps
play:
	./dev play
test:
	./dev test
test-asan:
	./dev test-asan
bench:
	./dev bench
deps:
	./dev deps
