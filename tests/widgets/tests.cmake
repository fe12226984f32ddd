vvb_add_test(tst_widgetpropertyid tst_widgetpropertyid.cpp)
vvb_add_test(tst_qmlfiles tst_qmlfiles.cpp)
vvb_add_test(tst_wwidget tst_wwidget.cpp)
vvb_add_test(tst_wwidgetfactory tst_wwidgetfactory.cpp)
vvb_add_test(tst_mqmlinterface tst_mqmlinterface.cpp)
vvb_add_test(tst_vqmlframe tst_vqmlframe.cpp)
vvb_add_test(tst_wslider tst_wslider.cpp)
vvb_add_test(tst_wtextedit tst_wtextedit.cpp)
vvb_add_test(tst_wlabel tst_wlabel.cpp)
vvb_add_test(tst_wpanellink tst_wpanellink.cpp)
vvb_add_test(tst_wdropsite tst_wdropsite.cpp)
vvb_add_test(tst_wpolygon tst_wpolygon.cpp)
vvb_add_test(tst_polygoncanvas tst_polygoncanvas.cpp)
vvb_add_test(tst_wroomcombining tst_wroomcombining.cpp)
vvb_add_test(tst_wbutton tst_wbutton.cpp)
vvb_add_test(tst_wtextlink tst_wtextlink.cpp)
vvb_add_test(tst_wcmdbutton tst_wcmdbutton.cpp)
vvb_add_test(tst_wlevelbuttons tst_wlevelbuttons.cpp)
# The committed LED images are what their generator draws.
add_test(NAME gen_led_images_check
         COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/gen_led_images.py --check)
vvb_add_test(tst_wdialer tst_wdialer.cpp)
vvb_add_test(tst_wdroplist tst_wdroplist.cpp)
vvb_add_test(tst_wmeter tst_wmeter.cpp)
vvb_add_test(tst_wmeterimage tst_wmeterimage.cpp)
vvb_add_test(tst_wimage tst_wimage.cpp)
vvb_add_test(tst_controldrawing tst_controldrawing.cpp)
vvb_add_test(tst_textink tst_textink.cpp)
vvb_add_test(tst_captionfit tst_captionfit.cpp PARTS 6 COST 20)
# At twice the scale, the rows that read the ink of each kind: every kind made small by its
# handles with a long caption, then a short one, a stage panel and level buttons made smaller
# by the canvas change, and the single controls. (Every kind after the canvas change costs
# twice as much there, a grab of the whole window per text: left to scale 1.) The first, as
# long as the others together, runs in a process of its own beside them.
vvb_test_at_scale(tst_captionfit 2 COST 30 ROWS
    "everyKindDrawsItsTextsWhole:faders, bar meters, long then short texts, smallest")
vvb_test_at_scale(tst_captionfit 2 PARTS 2 COST 20 ROWS
    levelValueKeepsItsSizeWhateverTheCaption
    smallerControlsKeepTheirTextsReadable
    longCaptionsStayInsideTheirControl
    refitsWhenOnlyTheBoxChanges
    faderValueAtItsSmallest
    faderKeepsItsValueWhenSmall)
vvb_add_test(tst_wtextfit tst_wtextfit.cpp)
vvb_add_test(tst_textmargins tst_textmargins.cpp)
vvb_test_draws_texts(tst_captionfit tst_wtextfit tst_controldrawing tst_wlevelbuttons tst_wslider tst_wbutton
                     tst_wcmdbutton tst_wmeter tst_wlabel tst_wpanellink tst_wtextlink tst_textmargins tst_textink)
vvb_add_test(tst_wfaderlayout tst_wfaderlayout.cpp)
