<?xml version="1.0" encoding="UTF-8"?>
<VMD>
	<Controls>
		<Control name="Fader 1" type="DropSite">
			<Property name="widget">
				<label>
					<x>15</x>
					<y>10</y>
					<width>80</width>
					<height>24</height>
					<text>Title</text>
					<align>center</align>
				</label>
				<dropsite>
					<x>15</x>
					<y>36</y>
					<width>80</width>
					<height>280</height>
					<title>Fader</title>
					<type>Slider</type>
				</dropsite>
			</Property>
		</Control>
		<Control name="Mute 1" type="DropSite">
			<Property name="widget">
				<dropsite>
					<x>15</x>
					<y>326</y>
					<width>80</width>
					<height>50</height>
					<title>Mute</title>
					<type>Button</type>
				</dropsite>
			</Property>
		</Control>
		<Control name="Fader 2" type="DropSite">
			<Property name="widget">
				<label>
					<x>105</x>
					<y>10</y>
					<width>80</width>
					<height>24</height>
					<text>Title</text>
					<align>center</align>
				</label>
				<dropsite>
					<x>105</x>
					<y>36</y>
					<width>80</width>
					<height>280</height>
					<title>Fader</title>
					<type>Slider</type>
				</dropsite>
			</Property>
		</Control>
		<Control name="Mute 2" type="DropSite">
			<Property name="widget">
				<dropsite>
					<x>105</x>
					<y>326</y>
					<width>80</width>
					<height>50</height>
					<title>Mute</title>
					<type>Button</type>
				</dropsite>
			</Property>
		</Control>
		<Control name="Command" type="CmdButton">
			<Property name="widget">
				<cmdbutton>
					<x>195</x>
					<y>36</y>
					<width>72</width>
					<height>36</height>
					<title>Command</title>
					<hasBorder>1</hasBorder>
					<command></command>
				</cmdbutton>
			</Property>
		</Control>
	</Controls>
</VMD>
