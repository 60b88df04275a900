# The troll gulps down his tea: a low bubbly swallow and a satisfied hum.
tone a.wav 0.12 300-120 sine 0.08
tone b.wav 0.4 150-130 triangle 0.25
at b2.wav b.wav 0.16
mixdown m.wav a.wav b2.wav
shape s.wav m.wav lowpass 1200
finish s.wav -12
